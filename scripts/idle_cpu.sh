#!/usr/bin/env bash
# How much of one core the window game uses while the board sits idle.
#
# Starts the release game in a real X window (Xvfb, Mesa's software GL), on
# the hard board after the tutorial, presses its start button (a replay
# played into the window, as the player's hand), lets the effects settle, then
# reads the process's CPU time over a measuring span and prints it as a
# share of one core. A board at rest should draw nothing, so this stays low.
#
#   scripts/idle_cpu.sh [BINARY] [SETTLE_SECONDS] [MEASURE_SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build/release/app/zorvane}
settle=${2:-4}
measure=${3:-10}
if [ ! -x "$binary" ]; then
  echo "idle_cpu: no game binary at $binary (build it with: make build-release)" >&2
  exit 2
fi
if ! command -v xvfb-run >/dev/null; then
  echo "idle_cpu: xvfb-run is missing (make deps installs it)" >&2
  exit 2
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/zorvane-idle.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The window opens at 540 x 960 screen coordinates; the start button is in its middle.
printf '0.5 down 270 480\n0.55 up 270 480\n' >"$work/start.replay"

# One shell under Xvfb starts the game, measures it and ends it.
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -euo pipefail
  binary=$1 settle=$2 measure=$3 work=$4
  "$binary" --scene HardScene --prefs "$work/prefs.sqlite" --set v1.0-tutorial=1 --replay "$work/start.replay" \
    --seconds $((settle + measure + 5)) >"$work/out" 2>&1 &
  pid=$!
  ticks() { awk "{ print \$14 + \$15 }" "/proc/$pid/stat"; }
  sleep "$settle"
  kill -0 "$pid" 2>/dev/null || { cat "$work/out" >&2; echo "idle_cpu: the game did not start" >&2; exit 1; }
  before=$(ticks)
  sleep "$measure"
  after=$(ticks)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  hz=$(getconf CLK_TCK)
  awk -v t=$((after - before)) -v hz="$hz" -v s="$measure" \
    "BEGIN { printf \"idle window game: %.2f %% of one core over %d s (%d ticks at %d Hz)\\n\", 100 * t / hz / s, s, t, hz }"
' idle "$binary" "$settle" "$measure" "$work"
