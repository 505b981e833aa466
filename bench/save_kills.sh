#!/usr/bin/env bash
# The game killed with SIGKILL at seeded random moments while it saves, run
# after run: each next start must continue from the last complete save and
# leave no temporary file. Drives the real program on a virtual display
# through the program test SaveKill (tests/program/save_kill_test.cpp).
#
#   bench/save_kills.sh [build folder] [kills] [seed] [longest wait in ms]
#                       [kills in a death's save]
#                                      (default build/rel, 100, 75, 400, 0)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/rel}"
kills="${2:-100}"
seed="${3:-75}"
span="${4:-400}"
deaths="${5:-0}"
if [ ! -d "$build" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target vek_program_tests kryvane content >/dev/null
KRY_KILL_ROUNDS="$kills" KRY_KILL_SEED="$seed" KRY_KILL_SPAN="$span" KRY_KILL_DEATH_ROUNDS="$deaths" \
    "$build/tests/vek_program_tests" --gtest_filter='SaveKill.*'
