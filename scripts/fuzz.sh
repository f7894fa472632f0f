#!/usr/bin/env bash
# Runs each fuzz target of the fuzz build on a scratch copy of its saved
# corpus and prints how many inputs it executed.
#
#   FUZZ_SECONDS=60   how long each target runs (the default)
#   FUZZ_RUNS=N       run each target for N inputs instead of a set time
#   FUZZ_TARGETS="replay obj"   only these targets
#   FUZZ_MERGE=1      afterwards, minimise what the runs found into the saved
#                     corpus (fuzz/corpus/<target>/); otherwise it is never touched
#
# New inputs go to build/fuzz/work/<target>/; a crash or a broken property is
# saved under build/fuzz/findings/<target>/ and makes the script fail.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/fuzz/fuzz
seconds=${FUZZ_SECONDS:-60}
targets=${FUZZ_TARGETS:-arrangement datetime replay asset obj}

status=0
for t in $targets; do
  exe=$bin/${t}_fuzz
  if [ ! -x "$exe" ]; then
    echo "fuzz: $exe is missing; build it with: cmake --preset fuzz && cmake --build --preset fuzz" >&2
    exit 2
  fi
  work=$root/build/fuzz/work/$t
  findings=$root/build/fuzz/findings/$t
  log=$root/build/fuzz/$t.log
  mkdir -p "$work" "$findings"
  cp -n "$root/fuzz/corpus/$t/"* "$work/" 2>/dev/null || true
  if [ -n "${FUZZ_RUNS:-}" ]; then
    limit=(-runs="$FUZZ_RUNS")
    span="$FUZZ_RUNS inputs"
  else
    limit=(-max_total_time="$seconds")
    span="$seconds s"
  fi
  echo "fuzz: $t for $span, log in $log"
  set +e
  "$exe" "${limit[@]}" -max_len=4096 -print_final_stats=1 -artifact_prefix="$findings/" "$work" >"$log" 2>&1
  rc=$?
  set -e
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  echo "fuzz: $t executed ${runs:-?} inputs"
  if [ $rc -ne 0 ]; then
    echo "fuzz: $t FOUND A FAULT (exit $rc); the input is in $findings/, the report in $log" >&2
    grep -m 5 -E 'ERROR|runtime error|fuzz property broken' "$log" >&2 || true
    status=1
  elif [ -n "${FUZZ_MERGE:-}" ]; then
    "$exe" -merge=1 -max_len=4096 "$root/fuzz/corpus/$t" "$work" >>"$log" 2>&1
    echo "fuzz: $t corpus now holds $(ls "$root/fuzz/corpus/$t" | wc -l) inputs"
  fi
done
exit $status
