#!/usr/bin/env bash
# The game killed with SIGKILL at seeded random moments while it saves, run
# after run: each next start must continue from the last complete save and
# leave no temporary file. Drives the real program on a virtual display
# through the program tests SaveKill and SaveKillAtPoints
# (tests/program/save_kill_test.cpp): the kills are shared between the pause
# menu's "Leave and save" and the stairs, and the summary, the town's window
# and a card moved in the cards window, those at the points going round them.
#
#   bench/save_kills.sh [build folder] [kills] [seed] [longest wait in ms]
#                       [kills in a death's save] [kills at the points]
#                                      (default build/rel, 100, 75, 400, 0,
#                                       three fifths of the kills)
# A program already built elsewhere is named by VEK_TEST_PROGRAM.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/rel}"
kills="${2:-100}"
seed="${3:-75}"
span="${4:-400}"
deaths="${5:-0}"
points="${6:-$((kills * 3 / 5))}"
if [ ! -d "$build" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
if [ -n "${VEK_TEST_PROGRAM:-}" ]; then
    cmake --build "$build" --target vek_program_tests >/dev/null
else
    cmake --build "$build" --target vek_program_tests kryvane content >/dev/null
fi
KRY_KILL_ROUNDS="$((kills - points))" KRY_KILL_POINT_ROUNDS="$points" KRY_KILL_SEED="$seed" KRY_KILL_SPAN="$span" \
    KRY_KILL_DEATH_ROUNDS="$deaths" "$build/tests/vek_program_tests" --gtest_filter='SaveKill.*:SaveKillAtPoints.*'
