#!/usr/bin/env bash
# Installs the Debian packages that building and testing Zorvane needs, and
# the browser tests' pinned driver from the npm registry (package-lock.json).
# As root it installs what is missing; otherwise it prints the command to run.
# `deps.sh fuzz` adds clang and its libFuzzer runtime, for the fuzz build only.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config locales
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libglm-dev libsqlite3-dev
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libstb-dev fonts-dejavu-core fonts-material-design-icons-iconfont
  xvfb
  # The install's menu entry and metadata are checked by their validators.
  desktop-file-utils appstream
  # make bench's exact instruction counts (scripts/instructions.sh).
  valgrind
  # The browser build, and the browser tests on Debian's own Chromium.
  emscripten node-acorn chromium python3 python3-fonttools
)
# Node and npm from elsewhere (a newer release's own packages) do as well.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
if [ "${1:-}" = fuzz ]; then
  # libFuzzer and the sanitizer runtimes come with clang's runtime package,
  # which clang only recommends.
  packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# The tests check that texts and numbers do not follow a comma-decimal locale,
# so one such locale must exist.
need_locale() { ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; }

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "deps: missing Debian packages: ${missing[*]}" >&2
    echo "deps: install them with:  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # A fresh machine may have empty package lists; one update is enough.
  if ! apt-get install -y --no-install-recommends "${missing[@]}"; then
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
  fi
fi

if need_locale; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "deps: the de_DE.UTF-8 locale is missing, so the tests that need it will skip;" >&2
    echo "deps: make it with:  sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8" >&2
  else
    echo "deps: making the de_DE.UTF-8 locale for the tests"
    localedef -i de_DE -f UTF-8 de_DE.UTF-8
  fi
fi

# The browser tests' driver, as the lock file pins it; again only when the
# lock file changed since the last install.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ ! -f "$here/node_modules/.package-lock.json" ] || [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
  echo "deps: installing the browser tests' playwright-core (npm ci)"
  (cd "$here" && npm ci --no-audit --no-fund)
fi
