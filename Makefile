# Thin wrapper around CMake presets; see README.md.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build-dev build-release play test bench clean

all: build-release

deps:
	@bash scripts/deps.sh

build-dev: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

build-release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

play: build-release
	./build/release/app/zorvane

test: build-dev
	ctest --preset dev -j $(JOBS)

bench: build-release
	./build/release/bench/zorvane-bench
	scripts/idle_cpu.sh build/release/app/zorvane

clean:
	rm -rf build
