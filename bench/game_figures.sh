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
# side by side.
#
#   bench/game_figures.sh [build folder] [idle seconds]     (default build/release, 20)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
idle="${2:-20}"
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
        DISPLAY=":$number" "$build/bench/game_start_bench" --window --runs 1 --idle "$idle" \
            >"$out/window.txt" 2>&1 || true
        DISPLAY=":$number" bench/peer_level.sh "$peer" "$idle" 1 1280x720 >"$out/peer.txt" 2>&1 || true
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
grep -oE '(GAMESTART 2|GAMEIDLE|GAMEWALK) .*' "$out/window.txt" | sed 's/^/  ours: /' ||
    echo "  ours: no figures: $(tail -3 "$out/window.txt")"
grep -oE '(PEERLOAD|PEERIDLE|PEERWALK) .*' "$out/peer.txt" | sed 's/^/  peer: /' ||
    echo "  peer: no figures: $(tail -3 "$out/peer.txt")"
# value tag field file: the field of the tagged line
value() { grep -oE "$1 .*" "$3" | grep -oE "$2=[0-9.]+" | head -1 | grep -oE '[0-9.]+$' || true; }
for pair in "GAMEIDLE PEERIDLE standing" "GAMEWALK PEERWALK walking"; do
    set -- $pair
    awk -v name="$3" -v gc="$(value "$1" cores "$out/window.txt")" -v gf="$(value "$1" frames_per_second "$out/window.txt")" \
        -v gm="$(value "$1" resident_mb "$out/window.txt")" -v pc="$(value "$2" cores "$out/peer.txt")" \
        -v pf="$(value "$2" frames_per_second "$out/peer.txt")" -v pm="$(value "$2" resident_mb "$out/peer.txt")" 'BEGIN {
        if (gc == "" || pc == "" || gf + 0 <= 0 || pf + 0 <= 0 || pm + 0 <= 0) {
            printf "  %s: no ratio (a figure is missing)\n", name; exit }
        printf "  %s: cores per drawn frame %.4f ours, %.4f the peer: %.2f times (goal at most 0.5); resident memory %.2f times (goal at most 1.25)\n",
               name, gc / gf, pc / pf, (gc / gf) / (pc / pf), gm / pm }'
done
awk -v g="$(grep -oE 'GAMESTART 2 total=[0-9.]+' "$out/window.txt" | grep -oE '[0-9.]+$' || true)" \
    -v p="$(grep -oE 'PEERLOAD [0-9.]+' "$out/peer.txt" | grep -oE '[0-9.]+$' || true)" 'BEGIN {
    if (g != "" && p != "") printf "  a later start, the pedestal to the first level frame %.3f s, the peer loading its save %.3f s\n", g, p }'
