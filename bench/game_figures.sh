#!/usr/bin/env bash
# The game's figures side by side, from one run on this machine: level
# generation (median and maximum of the program's tilesets), one level frame
# with 100 monsters on the recording device, one with the content's monsters
# (100, 200 and 400) among 400 objects, a level's save and load, the
# time from the pedestal's second click to the first level frame, and the
# program standing in a level (the hero still) and walking under the
# offscreen driver with Mesa's software renderer, next to renderer_floor in
# the same mode run just before it. With Debian's flare installed (or the
# peer named by PEER), the program and the peer then stand and walk in their
# first levels one after the other on one private Xvfb at 1280x720, each in
# its window drawn by Mesa's software renderer, and their figures are set
# side by side. The program and the peer take turns PAIRS times (default 3):
# a shared machine's load moves either one's cores by a tenth or more from
# run to run, so each pair's ratios are printed and their medians set
# against the goals.
#
#   [PAIRS=n] bench/game_figures.sh [build folder] [idle seconds]     (default build/rel, 20)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/rel}"
idle="${2:-20}"
pairs="${PAIRS:-3}"
[[ "$pairs" =~ ^[1-9][0-9]?$ ]] || { echo "game_figures: PAIRS is a count from 1 to 99" >&2; exit 1; }
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target renderer_floor generation_bench dungeon_bench content_level_bench game_start_bench kryvane content >/dev/null

out=$(mktemp -d /tmp/game_figures.XXXXXX)
xvfb=
cleanup() {
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
    rm -rf "$out"
}
trap cleanup EXIT
peer="${PEER:-/usr/games/flare}"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
unset DISPLAY WAYLAND_DISPLAY

# The floor at the menu's film rate, the program in its level, then the
# floor again at the frame rate the level drew, one after the other under
# the same load.
"$build/bench/renderer_floor" --span "$idle" >"$out/floor.txt" 2>&1 || true
"$build/bench/game_start_bench" --runs 1 --idle "$idle" >"$out/start.txt" 2>&1 || true
fps=$(grep -oE 'frames_per_second=[0-9.]+' "$out/start.txt" | grep -oE '[0-9.]+$' || true)
"$build/bench/renderer_floor" --span "$idle" --fps "${fps:-60}" >"$out/floor_level.txt" 2>&1 || true
"$build/bench/generation_bench" --benchmark_filter='BM_Generate(Maze|Catacombs|Hell)Levels' >"$out/gen.txt" 2>&1 || true
"$build/bench/dungeon_bench" --benchmark_filter='BM_Level(Frame100Monsters|Save|Load)' \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true >"$out/dungeon.txt" 2>&1 || true
HOME="$out" XDG_DATA_HOME="$out" XDG_CONFIG_HOME="$out/.config" "$build/bench/content_level_bench" \
    >"$out/content_level.txt" 2>&1 || true

# The program and the peer on one private display, one after the other.
side=
if [ -x "$peer" ] && command -v Xvfb >/dev/null; then
    exec 3< <(Xvfb -displayfd 1 -nolisten tcp -screen 0 1280x720x24 2>/dev/null & echo "pid $!")
    read -r _ xvfb <&3 || true
    read -r number <&3 || true
    if [ -n "$number" ]; then
        side=1
        for ((i = 1; i <= pairs; i++)); do
            DISPLAY=":$number" "$build/bench/game_start_bench" --window --runs 1 --idle "$idle" \
                >"$out/window$i.txt" 2>&1 || true
            DISPLAY=":$number" bench/peer_level.sh "$peer" "$idle" 1 1280x720 >"$out/peer$i.txt" 2>&1 || true
        done
    fi
fi

echo "== the game's figures ($(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
echo "-- level generation (15000-unit paths, 1 try each seed)"
grep -E '^BM_Generate' "$out/gen.txt" | sed -E 's/^BM_Generate([A-Za-z]+)Levels.*(failed=[^ ]+).*(max_ms=[^ ]+).*(median_ms=[^ ]+).*/  \1: \4 \3 \2/' || true
echo "-- one level (recording device)"
grep -E '_median|_max' "$out/dungeon.txt" | awk '{printf "  %-36s %s %s CPU\n", $1, $4, $5}' || true
echo "-- one level frame, the content's monsters among 400 objects (recording device; goal 100 at most 2 ms, linear)"
grep -aE '^BM_ContentLevelFrame/' "$out/content_level.txt" | awk '{printf "  %-36s %s %s CPU %s %s\n", $1, $4, $5, $7, $10}' || true
echo "-- pedestal's second click to the first level frame (offscreen)"
grep -oE 'GAMESTART .*' "$out/start.txt" | sed 's/^/  /' || true
echo "-- standing in the level, the hero still, beside the renderer floor (offscreen, software GL)"
sed 's/^/  /' "$out/floor.txt" "$out/floor_level.txt"
grep -oE 'GAMEIDLE .*' "$out/start.txt" | sed 's/^/  /' || echo "  no GAMEIDLE line: $(tail -3 "$out/start.txt")"
grep -oE 'GAMEWALK .*' "$out/start.txt" | sed 's/^/  /' || echo "  no GAMEWALK line"
game=$(grep -oE 'GAMEIDLE cores=[0-9.]+' "$out/start.txt" | grep -oE '[0-9.]+$' || true)
for f in floor floor_level; do
  floor=$(grep -oE '[0-9.]+ cores' "$out/$f.txt" | grep -oE '^[0-9.]+' || true)
  rate=$(grep -oE 'at [0-9.]+ frames' "$out/$f.txt" | grep -oE '[0-9.]+' || true)
  if [ -n "$floor" ] && [ -n "$game" ]; then
    awk -v g="$game" -v f="$floor" -v r="$rate" \
        'BEGIN { printf "  in-level cores / floor at %s frames a second: %.2f (goal at most 1.5)\n", r, (f > 0 ? g / f : 0) }'
  fi
done

echo "-- in the first level beside the peer ($peer) on one Xvfb at 1280x720, Mesa's software renderer, in windows"
if [ -z "$side" ]; then
    echo "  no peer run: $peer or Xvfb is missing (Debian's flare: apt-get install flare)"
    exit 0
fi
# value tag field file: the field of the tagged line
value() { grep -oE "$1 .*" "$3" | grep -oE "$2=[0-9.]+" | head -1 | grep -oE '[0-9.]+$' || true; }
# median values...: the middle one (the mean of the middle two), or nothing
median() { printf '%s\n' "$@" | grep -E '^[0-9.]+$' | sort -g |
    awk '{ v[NR] = $1 } END { if (NR) printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
declare -A ratios
for ((i = 1; i <= pairs; i++)); do
    echo "  pair $i"
    grep -oE '(GAMESTART 2|GAMEIDLE|GAMEWALK) .*' "$out/window$i.txt" | sed 's/^/    ours: /' ||
        echo "    ours: no figures: $(tail -3 "$out/window$i.txt")"
    grep -oE '(PEERLOAD|PEERIDLE|PEERWALK) .*' "$out/peer$i.txt" | sed 's/^/    peer: /' ||
        echo "    peer: no figures: $(tail -3 "$out/peer$i.txt")"
    for pair in "GAMEIDLE PEERIDLE standing" "GAMEWALK PEERWALK walking"; do
        set -- $pair
        line=$(awk -v gc="$(value "$1" cores "$out/window$i.txt")" -v gf="$(value "$1" frames_per_second "$out/window$i.txt")" \
            -v gm="$(value "$1" resident_mb "$out/window$i.txt")" -v pc="$(value "$2" cores "$out/peer$i.txt")" \
            -v pf="$(value "$2" frames_per_second "$out/peer$i.txt")" -v pm="$(value "$2" resident_mb "$out/peer$i.txt")" 'BEGIN {
            if (gc == "" || pc == "" || gf + 0 <= 0 || pf + 0 <= 0 || pm + 0 <= 0) exit
            printf "%.4f %.4f %.2f %.2f", gc / gf, pc / pf, (gc / gf) / (pc / pf), gm / pm }')
        name=$3
        if [ -z "$line" ]; then
            echo "    $name: no ratio (a figure is missing)"
            continue
        fi
        read -r ours theirs cores memory <<<"$line"
        echo "    $name: cores per drawn frame $ours ours, $theirs the peer: $cores times; resident memory $memory times"
        ratios[$name-cores]+=" $cores"
        ratios[$name-memory]+=" $memory"
    done
    g=$(value "GAMESTART 2" total "$out/window$i.txt")
    p=$(grep -oE 'PEERLOAD [0-9.]+' "$out/peer$i.txt" | grep -oE '[0-9.]+$' || true)
    if [ -n "$g" ] && [ -n "$p" ]; then
        echo "    a later start, the pedestal to the first level frame $g s, the peer loading its save $p s"
        ratios[start-ours]+=" $g"
        ratios[start-peer]+=" $p"
    fi
done
echo "  medians of the $pairs pairs"
for name in standing walking; do
    c=$(median ${ratios[$name-cores]:-})
    m=$(median ${ratios[$name-memory]:-})
    if [ -z "$c" ]; then
        echo "    $name: no ratio (a figure is missing)"
        continue
    fi
    echo "    $name: cores per drawn frame, pairs$(printf ' %s' ${ratios[$name-cores]}) times, median $c (goal at most 0.5); resident memory, median $m times (goal at most 1.25)"
done
g=$(median ${ratios[start-ours]:-}) p=$(median ${ratios[start-peer]:-})
[ -z "$g" ] || [ -z "$p" ] || echo "    a later start, the pedestal to the first level frame $g s, the peer loading its save $p s (goal no slower)"
