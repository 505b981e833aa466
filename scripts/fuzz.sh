#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz and runs each for the given
# seconds (default 60), from seeds written by the project's own writers.
#
#   scripts/fuzz.sh [seconds] [target...]     targets: see build/fuzz/fuzz/targets.txt
#   scripts/fuzz.sh --check                   ./test's run: every target once over its
#                                             seeds and every file of tests/data/hostile-inputs
#
# Corpora grow in build/fuzz/corpus/<target>, findings land in
# build/fuzz/findings/<target>; each run's figures are in build/fuzz/logs.
# VEK_FUZZ_JOBS (default 3) targets run at once, each under nice.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
seconds="${1:-60}"
shift || true

scripts/install-deps.sh

build=build/fuzz
# -O1 with line tables: quick to build, fast enough to fuzz, and back traces
# that name the line.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DVEK_LINK_JOBS="${VEK_LINK_JOBS:-2}" \
      -DVEK_SANITIZE=ON -DVEK_FUZZ=ON -DVEK_BUILD_BENCH=OFF >/dev/null
mapfile -t all < "$build/fuzz/targets.txt"
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
cmake --build "$build" --target vek_fuzz_seeds $(printf 'fuzz_%s ' "${targets[@]}")

rm -rf "$build/seeds"
mkdir -p "$build/seeds" "$build/logs"
"$build/fuzz/vek_fuzz_seeds" "$build/seeds" >/dev/null

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

if [ "$check" = 1 ]; then
  # Each input once (files given, not folders: nothing is added to a corpus),
  # under the limits of a fuzzing run; a target that fails names its log.
  shopt -s nullglob
  failed=0
  hostile=(tests/data/hostile-inputs/*)
  for t in "${targets[@]}"; do
    inputs=("${hostile[@]}")
    [ -d "$build/seeds/$t" ] && inputs+=("$build/seeds/$t"/*)
    if ! "$build/fuzz/fuzz_$t" -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=30 -close_fd_mask=2 \
        "${inputs[@]}" >"$build/logs/check_$t.log" 2>&1; then
      echo "fuzz target $t failed on one of its inputs: $build/logs/check_$t.log" >&2
      tail -n 40 "$build/logs/check_$t.log" >&2
      failed=1
    fi
  done
  [ "$failed" = 0 ] && echo "fuzz targets: ${#targets[@]} ran over their seeds and the hostile inputs"
  exit "$failed"
fi

run_one() {
  local t="$1"
  mkdir -p "$build/corpus/$t" "$build/findings/$t"
  # Over 512 MiB in one allocation or 2 GiB in all is a finding; the engine's log
  # lines (on stderr) are left out, crash reports and the figures still come.
  nice -n 19 "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 \
      -timeout=10 -print_final_stats=1 -close_fd_mask=2 -artifact_prefix="$build/findings/$t/" \
      "$build/corpus/$t" "$build/seeds/$t" >"$build/logs/$t.log" 2>&1 || true
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$t.log" | grep -o '[0-9]*$' || echo 0)
  local found
  found=$(find "$build/findings/$t" -type f | wc -l)
  echo "$t: ${runs:-0} executions, $found findings"
}

jobs="${VEK_FUZZ_JOBS:-3}"
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$t" &
done
wait
