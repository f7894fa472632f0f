#!/usr/bin/env bash
# Installs the Debian packages that building and testing Zorvane needs.
# As root it installs what is missing; otherwise it prints the command to run.
# `deps.sh fuzz` adds clang and its libFuzzer runtime, for the fuzz build only.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config locales
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libglm-dev libsqlite3-dev
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libstb-dev fonts-dejavu-core fonts-material-design-icons-iconfont
  xvfb
)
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
