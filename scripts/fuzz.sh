#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz and runs each for the given
# seconds (default 60), from seeds written by the project's own writers.
#
#   scripts/fuzz.sh [seconds] [target...]     targets: see build/fuzz/fuzz/targets.txt
#
# Corpora grow in build/fuzz/corpus/<target>, findings land in
# build/fuzz/findings/<target>; each run's figures are in build/fuzz/logs.
# VEK_FUZZ_JOBS (default 3) targets run at once, each under nice.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true

scripts/install-deps.sh
# The fuzzer's compiler and run time.
fuzz_packages=(clang libclang-rt-14-dev)
missing=()
for p in "${fuzz_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++ -DVEK_SANITIZE=ON -DVEK_FUZZ=ON -DVEK_BUILD_BENCH=OFF >/dev/null
mapfile -t all < "$build/fuzz/targets.txt"
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
cmake --build "$build" --target vek_fuzz_seeds $(printf 'fuzz_%s ' "${targets[@]}")

mkdir -p "$build/seeds" "$build/logs"
"$build/fuzz/vek_fuzz_seeds" "$build/seeds" >/dev/null

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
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
