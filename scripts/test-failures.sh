#!/usr/bin/env bash
# After a failed ctest run: what each failed test reported (its failures,
# their traces and the rounds it printed), printed last so that a log cut
# to its tail still shows why.
set -uo pipefail
dir=${1:?build folder}
log=$dir/Testing/Temporary/LastTest.log
failed=$dir/Testing/Temporary/LastTestsFailed.log
[ -f "$log" ] && [ -f "$failed" ] || exit 0
echo "=== what the failed tests reported ==="
head -n 5 "$failed" | while IFS=: read -r _ name; do
    awk -v name="$name" '
        /^[0-9]+\/[0-9]+ Test: / { line = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", line); if (line == name) { on = 1; n = 0; left = 0 }; next }
        !on { next }
        /^<end of output>/ { on = 0; next }
        n >= 30 { next }
        left > 0 { print "  " substr($0, 1, 240); left--; n++; next }
        /: Failure$/ || /ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:/ { print "  " substr($0, 1, 240); left = 5; n++; next }
        /^round [0-9]+: / || /: round [0-9]+$/ { print "  " substr($0, 1, 240); n++ }
    ' "$log" | sed "s|^|[$name]|"
done
