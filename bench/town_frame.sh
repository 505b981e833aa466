#!/usr/bin/env bash
# The town's frame, measured as bench/peer_level.sh measures the peer standing
# in its first map: the optimised program on a fresh home, in a 1280x800
# window on the X server DISPLAY names (a private Xvfb), with OpenAL's null
# driver. Each run starts the program and plays the warrior of the first slot
# out of the pedestal: a fresh hero sets out into the town for his first
# visit (one that sets out into a level is struck down there, the
# developer's setting KRY_DEV_DIE_AFTER, and takes the death screen's way to
# the town); once the camera stands at the town's middle it reports
#   TOWNIDLE cores=... resident_mb=... frames_per_second=...
# over the span (the frames a second from the program's own count of the
# town's drawn frames, which its developer's report logs once a second). With TOWN_SHOTS naming a folder, a screenshot of each run is kept.
#
#   bench/town_frame.sh [program] [span seconds] [runs]
#                              (default build/rel/program/kryvane, 20, 3)
set -euo pipefail
program="${1:-build/rel/program/kryvane}"
span="${2:-20}"
runs="${3:-3}"
if [ -z "${DISPLAY:-}" ]; then
    echo "town_frame: DISPLAY must name an X server (a private Xvfb)" >&2
    exit 1
fi
for tool in xdotool import; do
    command -v "$tool" >/dev/null || { echo "town_frame: $tool is needed" >&2; exit 1; }
done
program=$(realpath "$program")
dir=$(mktemp -d /tmp/town_frame.XXXXXX)
pid=
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
    rm -rf "$dir"
}
trap cleanup EXIT
# The program in a folder of its own beside its packages, with the feedback
# agreement answered (declined) so that the start does not wait in its window.
mkdir -p "$dir/bin"
for f in "$(dirname "$program")"/*; do ln -s "$f" "$dir/bin/"; done
rm "$dir/bin/$(basename "$program")"
cp "$program" "$dir/bin/"
program="$dir/bin/$(basename "$program")"
: >"$dir/bin/nofeedback.txt"
cpu() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
log() { ls "$HOME"/.local/share/*/*/kryvane_log.txt 2>/dev/null | head -1; }
# The town's drawn frames so far and when that count was logged: the last
# report is waited for anew, so the count and its time are read together.
frames() {
    local l n
    l=$(log)
    n=$(grep -c "KryDev -> town frames drawn" "$l" || true)
    while [ "$(grep -c "KryDev -> town frames drawn" "$l" || true)" -le "$n" ]; do
        kill -0 "$pid" 2>/dev/null || { echo 0; date +%s.%N >"$dir/frames_at"; return; }
        sleep 0.02
    done
    grep "KryDev -> town frames drawn" "$l" | tail -1 | awk '{ print $NF }'
    date +%s.%N >"$dir/frames_at"
}
wait_for() {  # wait_for pattern seconds
    local end=$((SECONDS + $2)) l
    while [ $SECONDS -lt $end ]; do
        l=$(log)
        [ -n "$l" ] && grep -q "$1" "$l" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.2
    done
    return 1
}
# The logical screen is 1920 wide in the 1280 wide window.
at() { xdotool mousemove "$(($1 * 2 / 3))" "$(($2 * 2 / 3))"; sleep 0.4; }

echo "town_frame: $program in its town ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
# No tutorial frames hold the level before the blow falls.
export ALSOFT_DRIVERS=null KRY_DEV_DIE_AFTER=3 KRY_DEV_REPORT=1 KRY_DEV_TUTORIALS=0
unset SDL_VIDEODRIVER
for run in $(seq 1 "$runs"); do
    export HOME="$dir/home$run" XDG_RUNTIME_DIR="$dir/run$run"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    # The first start only writes the settings.
    "$program" >/dev/null 2>&1 & pid=$!
    wait_for "select_language" 60 || true
    kill "$pid"; wait "$pid" 2>/dev/null || true
    "$program" >/dev/null 2>&1 & pid=$!
    wait_for "LumMainMenu -> Menu" 120
    window=$(xdotool search --sync --pid "$pid" | head -1)
    xdotool windowfocus --sync "$window" keydown space
    wait_for "everything shown" 40 || true
    xdotool keyup space
    wait_for "supporter_acknowledgement" 60 && sleep 1.5
    for _ in 1 2 3 4 5 6; do xdotool key Escape; wait_for "Acknowledgement -> closed" 3 && break; done
    sleep 2
    at 754 717
    for _ in 1 2 3 4 5 6 7 8; do xdotool click 1; wait_for "LumGameIntroPlayer -> " 3 && break; done
    wait_for "select screen opens" 120
    sleep 1.5
    at 1440 1138
    for _ in 1 2 3 4; do xdotool click 1; wait_for " sets out\|name page" 3 && break; done
    if grep -q "name page" "$(log)"; then
        at 1560 825
        for _ in 1 2 3 4; do xdotool click 1; wait_for "difficulty page" 3 && break; done
        at 1750 863
        for _ in 1 2 3 4; do xdotool click 1; wait_for "hero is created" 3 && break; done
    fi
    # A fresh hero sets out into the town for his first visit; one that set
    # out into a level is struck down there and goes to the town.
    for _ in $(seq 1 240); do
        grep -q "the hero died\|at Town Mid" "$(log)" && break
        grep -q "waits for a key" "$(log)" && xdotool key Control_L
        sleep 0.5
    done
    sleep 1.5
    for _ in 1 2 3 4 5 6; do xdotool key Control_L; wait_for "at Town Mid" 5 && break; done
    if ! wait_for "at Town Mid" 10; then
        echo "  run $run: the town did not come" >&2
        kill "$pid"; wait "$pid" 2>/dev/null || true; pid=
        continue
    fi
    # A fallen daredevil is told it is lost over the town: its OK first.
    if wait_for "the daredevil is lost" 4; then
        at 830 795
        for _ in 1 2 3 4; do xdotool click 1; wait_for "KryGUILostDaredevilDialog -> closed" 3 && break; done
    fi
    xdotool mousemove 2 2
    sleep 3
    kb=0; n=0
    l0=$(frames); f0=$(cat "$dir/frames_at"); c0=$(cpu "$pid"); w0=$(date +%s.%N)
    end=$((SECONDS + span))
    while [ $SECONDS -lt $end ]; do
        kb=$((kb + $(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status"))); n=$((n + 1))
        sleep 0.25
    done
    c1=$(cpu "$pid"); w1=$(date +%s.%N); l1=$(frames); f1=$(cat "$dir/frames_at")
    awk -v c0="$c0" -v c1="$c1" -v w0="$w0" -v w1="$w1" -v tick="$(getconf CLK_TCK)" -v kb="$kb" -v n="$n" \
        -v run="$run" -v l0="$l0" -v l1="$l1" -v f0="$f0" -v f1="$f1" 'BEGIN {
        cores = (c1 - c0) / tick / (w1 - w0); fps = (l1 - l0) / (f1 - f0); per = 0
        if (fps > 0) per = cores / fps
        printf "  run %d: TOWNIDLE cores=%.3f resident_mb=%.1f frames_per_second=%.1f cores_per_frame=%.5f span=%.1f\n",
               run, cores, kb / n / 1024, fps, per, w1 - w0 }'
    if [ -n "${TOWN_SHOTS:-}" ]; then import -window "$window" "$TOWN_SHOTS/town_frame_$run.png" 2>/dev/null || true; fi
    kill "$pid"; wait "$pid" 2>/dev/null || true; pid=
done
