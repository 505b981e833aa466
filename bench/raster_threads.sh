#!/usr/bin/env bash
# The program standing and walking in its first level (game_start_bench) for
# each thread count of Mesa's software rasteriser (LP_NUM_THREADS; "default"
# leaves it unset: a thread a core), in turn on one X server, so that the
# cores a drawn frame and the frames a second can be read side by side. With
# BUSY=1 the level is a busy one: 24 monsters of the casting, shooting and
# summoning kinds placed round the hero (asleep until the walk comes near,
# then fighting him) and the hero given 999 health so that he stands it.
#
#   DISPLAY=:N bench/raster_threads.sh [build folder] [idle seconds] [counts...]
#                               (default build/rel, 10, 1 2 3 4 6 8 default)
# Without DISPLAY the program draws offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/rel}"
idle="${2:-10}"
shift $(($# < 2 ? $# : 2))
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1 2 3 4 6 8 default)
bench="$build/bench/game_start_bench"
[ -x "$bench" ] || { echo "raster_threads: no $bench (build the target game_start_bench)" >&2; exit 1; }
window=()
mode=offscreen
if [ -n "${DISPLAY:-}" ]; then window=(--window); mode="in a window on $DISPLAY"; fi
if [ "${BUSY:-0}" = 1 ]; then
    mode="$mode, busy level"
    export KRY_DEV_MONSTERS=402,402,405,405,203,203,303,303,503,503,403,404,401,401,401,401,402,405,502,502,209,121,103,105
    export KRY_DEV_HEALTH=999
fi
echo "== the rasteriser's threads ($(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $mode)"
for n in "${counts[@]}"; do
    load=$(cut -d' ' -f1-3 /proc/loadavg)
    if [ "$n" = default ]; then
        out=$(env -u LP_NUM_THREADS "$bench" "${window[@]}" --runs 1 --idle "$idle" 2>&1 || true)
    else
        out=$(LP_NUM_THREADS="$n" "$bench" "${window[@]}" --runs 1 --idle "$idle" 2>&1 || true)
    fi
    for tag in GAMEIDLE GAMEWALK; do
        line=$(grep -oE "$tag .*" <<<"$out" | head -1 || true)
        if [ -z "$line" ]; then echo "  threads $n: no $tag line"; continue; fi
        awk -v n="$n" -v tag="$tag" -v load="$load" -v line="$line" 'BEGIN {
            c = line; sub(/.*cores=/, "", c); sub(/ .*/, "", c)
            f = line; sub(/.*frames_per_second=/, "", f); sub(/ .*/, "", f)
            m = line; sub(/.*resident_mb=/, "", m); sub(/ .*/, "", m)
            printf "  threads %-7s %-8s %.3f core-s a drawn frame (%s cores at %s frames a second), %s MB, load %s\n",
                   n, (tag == "GAMEIDLE" ? "standing" : "walking"), (f > 0 ? c / f : 0), c, f, m, load }'
    done
done
