# Thin wrapper around CMake presets; see README.md.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Where `make install` puts the game; DESTDIR, when given, goes in front.
PREFIX ?= /usr/local

# How long `make fuzz` runs each fuzz target, and how many events `make soak` plays.
FUZZ_SECONDS ?= 60
SOAK_EVENTS ?= 1000000

.PHONY: all deps build-dev build-release build-web build-fuzz play install web test test-release bench fuzz fuzz-merge soak clean

all: build-release

deps:
	@bash scripts/deps.sh

build-dev: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

build-release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# The browser build stands on the dev build: its tools made the assets, and
# its game binary draws the page's icons.
build-web: build-dev
	cmake --preset web
	cmake --build --preset web -j $(JOBS)

# The fuzz targets need clang and libFuzzer, which nothing else needs.
build-fuzz:
	@bash scripts/deps.sh fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

play: build-release
	./build/release/app/zorvane

# The release build under PREFIX (bin/zorvane, share/zorvane/, the menu
# entry, icons and metadata), inside DESTDIR when that is given.
install: build-release
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

# Serves the page on http://127.0.0.1:8000 (gzip on) for a phone or a desktop browser.
web: build-web
	python3 scripts/web_serve.py build/web 8000

# Both native builds' suites: the sanitizers see what the debug build does
# wrong, and only the optimised build shows what the optimiser changes. The
# browser tests play the one web build, so the dev suite runs them and the
# release suite leaves them out.
test: build-dev build-web build-release
	ctest --preset dev -j $(JOBS)
	ctest --preset release -j $(JOBS) -LE browser

# The release build's suite alone.
test-release: build-release
	ctest --preset release -j $(JOBS) -LE browser

# The instruction counts need valgrind and the web bench a phone-sized
# headless Chromium with a web build; without them each says why and skips.
bench: build-release
	./build/release/bench/zorvane-bench
	scripts/instructions.sh build/release
	scripts/first_frame.py build/release/app/zorvane
	scripts/idle_cpu.sh build/release/app/zorvane
	@if command -v node >/dev/null; then node scripts/web_bench.mjs; \
	else echo "web_bench: skipped: no node (make deps installs Debian's nodejs)"; fi

# Fuzzes each reader of outside text for FUZZ_SECONDS on a scratch copy of its
# saved corpus; fuzz-merge also minimises what it found into the corpus.
fuzz: build-fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/fuzz.sh

fuzz-merge: build-fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_MERGE=1 bash scripts/fuzz.sh

# A long soak of random play on every board, in the sanitizer build.
soak: build-dev
	./build/dev/tests/zorvane-soak --events $(SOAK_EVENTS)

clean:
	rm -rf build
