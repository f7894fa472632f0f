#!/usr/bin/env bash
# Runs one browser test; skips (exit 77) with a word on why only when the
# machine lacks Node or Chromium, which `make deps` installs.
set -euo pipefail
chromium="${ZORVANE_CHROMIUM:-/usr/bin/chromium}"
if ! command -v node >/dev/null; then
  echo "skipped: no node here (make deps installs Debian's nodejs)"
  exit 77
fi
if [ ! -x "$chromium" ]; then
  echo "skipped: no Chromium at $chromium (make deps installs Debian's chromium)"
  exit 77
fi
exec node "$1"
