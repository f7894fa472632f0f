#!/usr/bin/env bash
# Compares the two ways the browser build can play the game's sound: the
# game's own Web Audio feed and the OpenAL that ships with Emscripten. Builds
# one small page per way (and one with no sound), then reports, from headless
# Chromium, the JS and wasm each adds (raw and gzip -9), the CPU of the whole
# browser over MEASURE seconds, the main thread's time in the mixer's pump,
# the mean queued lead and the gaps, at each lead in LEADS (milliseconds).
# Not a test: the figures depend on the machine. Usage: scripts/web_audio_bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${RUNS:-3}
WARM=${WARM:-2}
MEASURE=${MEASURE:-10}
LEADS=${LEADS:-"20 35 50"}
# Added to every page's address (e.g. "&every=2": the mixer pumped at 30 frames a second).
QUERY=${QUERY:-}
CHROMIUM=${CHROMIUM:-chromium}

work=$(mktemp -d "${TMPDIR:-/tmp}/zorvane-audio-bench.XXXXXX")
server=""
cleanup() {
  [[ -n "$server" ]] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Only the headers the sources need, never the host's whole include folder.
mkdir -p "$work/include"
ln -s /usr/include/glm "$work/include/glm"
export NODE_PATH=/usr/share/nodejs
for path in NONE OWN OPENAL; do
  extra=()
  [[ $path == OWN ]] && extra=(--js-library platform/web/web_audio.js)
  [[ $path == OPENAL ]] && extra=(-lopenal)
  mkdir -p "$work/site/$path"
  em++ -std=c++20 -Os -DPATH_$path -I. -isystem "$work/include" platform/web/web_audio_bench/audio_paths.cpp \
    platform/core/mixer.cpp platform/core/audio_channel.cpp --js-library platform/web/web_audio_bench/audio_paths.js \
    "${extra[@]}" -o "$work/site/$path/bench.js"
  printf '<!doctype html><meta charset="utf-8"><title>%s</title><script src="bench.js"></script>\n' "$path" \
    >"$work/site/$path/index.html"
done

echo "size (bytes; raw / gzip -9)"
size() { printf '%d / %d' "$(stat -c %s "$1")" "$(gzip -9c "$1" | wc -c)"; }
for path in NONE OWN OPENAL; do
  echo "  $path: js $(size "$work/site/$path/bench.js"), wasm $(size "$work/site/$path/bench.wasm")"
done

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/site" >/dev/null 2>&1 &
server=$!
sleep 1

pages=()
PATHS=${PATHS:-"NONE OWN OPENAL"}
for lead in $LEADS; do
  for path in $PATHS; do pages+=("$path/index.html?lead=$lead$QUERY"); done
done
node --experimental-websocket --no-warnings platform/web/web_audio_bench/run.mjs "$CHROMIUM" "http://127.0.0.1:$port" \
  "$work/profile" "$WARM" "$MEASURE" "$RUNS" "${pages[@]}" >"$work/results.json"
python3 - "$work/results.json" <<'PY'
import json, statistics, sys
rows = json.load(open(sys.argv[1]))
by = {}
for r in rows:
    by.setdefault(r["page"], []).append(r)
print("page                          CPU % (median)  pump ms/s  queued ms  gaps  context")
for page, rs in by.items():
    cpu = statistics.median(r["cpuPercent"] for r in rs)
    pump = statistics.median(r["pumpMsPerSecond"] or 0 for r in rs)
    queued = statistics.median(r["meanQueuedMs"] or 0 for r in rs)
    gaps = sum(r["underruns"] or 0 for r in rs)
    ctx = rs[-1]["context"]
    print(f"{page:30s} {cpu:8.1f}        {pump:7.3f}   {queued:7.1f}   {gaps:4d}  {ctx}")
PY
