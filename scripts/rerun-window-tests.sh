#!/usr/bin/env bash
# After a failed ctest run in the given build folder: when every failed test
# drives the program in a real window (label "window"), where one slow frame
# can swallow a click, those tests run again, one at a time, at most twice.
# Exits 0 only when all of them pass in one of those runs.
set -uo pipefail
dir=${1:?build folder}
failed=$dir/Testing/Temporary/LastTestsFailed.log
[ -s "$failed" ] || exit 1
window=$(cd "$dir" && ctest -N -L window | sed -n 's/^ *Test *#[0-9]*: //p')
while IFS=: read -r _ name; do
    grep -qxF "$name" <<<"$window" || exit 1
done < "$failed"
# By name: the numbers of the failed list are those of the run's own
# selection, which an excluded test shifts.
names=$(cut -d: -f2- "$failed" | sed 's/[.[\*^$()+?{}|]/\\&/g' | paste -sd'|')
for attempt in 1 2; do
    echo "=== the failed window tests once more, one at a time ($attempt) ==="
    (cd "$dir" && ctest -R "^($names)\$" -L window --output-on-failure --timeout 300) && exit 0
done
"$(dirname "$0")/test-failures.sh" "$dir"
exit 1
