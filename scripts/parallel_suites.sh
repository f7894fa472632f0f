#!/usr/bin/env bash
# Runs the dev and the release suites side by side, started at the same
# moment, a few rounds in a row. Two checkouts' suites share a machine like
# this (a clean-clone check beside a build), so a test that writes to a
# shared place or leans on the machine being idle fails here.
#
# Usage: scripts/parallel_suites.sh [ROUNDS]      (three rounds by default)
#   JOBS=N        ctest's -j for each suite (default: the core count)
#   BUILD_JOBS=N  the build's -j (default: JOBS)
#   BUILD=0       run what is built, without building first
# Exits non-zero if any suite failed in any round; the logs stay in the
# folder it names.
set -uo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-3}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
build_jobs=${BUILD_JOBS:-$jobs}

if [ "${BUILD:-1}" != 0 ]; then
  make build-dev JOBS="$build_jobs" >/dev/null || { echo "parallel: the dev build failed" >&2; exit 1; }
  make build-release JOBS="$build_jobs" >/dev/null || { echo "parallel: the release build failed" >&2; exit 1; }
fi

logs=$(mktemp -d "${TMPDIR:-/tmp}/zorvane-parallel-XXXXXX")
failed=0

# One line per suite: ctest's verdict and its wall time, then any failures.
report() {
  local name=$1 status=$2 log=$3
  local verdict time
  verdict=$(grep -E 'tests passed|No tests were found' "$log" | tail -1)
  time=$(grep -E 'Total Test time' "$log" | sed 's/.*= *//')
  printf '  %-8s exit %d: %s (%s)\n' "$name" "$status" "${verdict:-no verdict}" "${time:-?}"
  if [ "$status" -ne 0 ]; then
    sed -n '/The following tests FAILED/,$p' "$log" | sed 's/^/    /'
  fi
}

for round in $(seq 1 "$rounds"); do
  ctest --preset dev -j "$jobs" >"$logs/dev-$round.log" 2>&1 &
  dev=$!
  ctest --preset release -j "$jobs" >"$logs/release-$round.log" 2>&1 &
  release=$!
  wait "$dev"
  dev_status=$?
  wait "$release"
  release_status=$?

  echo "round $round of $rounds (ctest -j $jobs each, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)):"
  report dev "$dev_status" "$logs/dev-$round.log"
  report release "$release_status" "$logs/release-$round.log"
  [ "$dev_status" -eq 0 ] && [ "$release_status" -eq 0 ] || failed=1
done

if [ "$failed" -ne 0 ]; then
  echo "parallel: some suites failed; logs in $logs" >&2
  exit 1
fi
rm -rf "$logs"
echo "parallel: both suites passed in all $rounds rounds"
