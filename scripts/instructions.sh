#!/usr/bin/env bash
# Instruction counts of the frame's hot paths, exact on a noisy machine.
#
# Runs the release build's instruction probe under callgrind with collection
# off; the probe switches it on around each measured region and dumps that
# region's counts under its name. Prints each figure per operation, with the
# heap allocations the region made, then the headless start-up: the game
# binary run for its first frame only (--seconds 0), counted whole.
#
#   scripts/instructions.sh [BUILD_DIR]     (default build/release)
#
# Without valgrind it says so and exits 0, so `make bench` goes on.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
probe=$build/bench/zorvane-instruction-probe
game=$build/app/zorvane
if ! command -v valgrind >/dev/null; then
  echo "instructions: skipped: no valgrind (apt-get install valgrind)"
  exit 0
fi
for binary in "$probe" "$game"; do
  if [ ! -x "$binary" ]; then
    echo "instructions: no $binary (build it with: make build-release)" >&2
    exit 2
  fi
done
work=$(mktemp -d "${TMPDIR:-/tmp}/zorvane-instructions.XXXXXX")
trap 'rm -rf "$work"' EXIT

valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$work/probe.%p" \
  "$probe" >"$work/probe.txt" 2>"$work/probe.log" || {
  cat "$work/probe.log" >&2
  echo "instructions: the probe failed" >&2
  exit 1
}

# Each dump names its region ("desc: Trigger: Client Request: NAME") and
# holds its total ("summary: N"); a region measured more than once adds up.
printf '%-34s %14s %12s\n' figure instructions allocations
awk -F'\t' '
  FNR == NR { times[$1] += $2; allocs[$1] += $3; if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 } next }
  /^desc: Trigger: Client Request: / { name = substr($0, length("desc: Trigger: Client Request: ") + 1) }
  /^summary: / { split($0, f, " "); total[name] += f[2] }
  END {
    for (i = 1; i <= n; ++i) {
      k = order[i]
      if (!(k in total)) {
        printf "instructions: no counts for \"%s\" (a probe built before valgrind was installed lacks its requests: rebuild it)\n", k > "/dev/stderr"
        bad = 1
        continue
      }
      printf "%-34s %14.0f %12.2f\n", k, total[k] / times[k], allocs[k] / times[k]
    }
    exit bad
  }' "$work/probe.txt" "$work"/probe.*[0-9]*

# The whole process, from exec to exit after its first frame, in the first scene.
valgrind --tool=callgrind --callgrind-out-file="$work/startup.out" \
  "$game" --headless --seconds 0 >"$work/startup.txt" 2>&1 || {
  cat "$work/startup.txt" >&2
  echo "instructions: the headless start-up failed" >&2
  exit 1
}
awk '/^summary: / { printf "%-34s %14s %12s\n", "headless start-up, first frame", $2, "-" }' "$work/startup.out"
