#!/usr/bin/env bash
# Configures and builds the one optimised tree, build/rel, that ./run, ./test,
# the benches and the program tests (VEK_TEST_PROGRAM) share.
#
#   scripts/build-rel.sh [target...]     (default kryvane: the program and its packages)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
[ $# -eq 0 ] && set -- kryvane
cmake --build build/rel --target "$@"
