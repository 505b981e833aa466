#!/usr/bin/env bash
# The game's figures side by side, from one run on this machine, measured as
# a player waits: level generation (median and maximum of the program's
# tilesets), one level frame with 100 monsters on the recording device, one
# with the content's monsters (100, 200 and 400) among 400 objects, a
# level's save and load (each of these where its bench is built), and the
# program standing in a level (the hero still) and walking under the
# offscreen driver with Mesa's software renderer, next to renderer_floor in
# the same mode run just before it. With Debian's flare installed (or the
# peer named by PEER), the program and the peer then take turns on a private
# Xvfb at each size of SIZES (default 1280x720 and 1920x1080), each in its
# window drawn by Mesa's software renderer, once with the rasteriser's
# default threads and once with one (LP_NUM_THREADS=1):
#   - a later start: the program from the pedestal's click through the
#     select screen (its "enter" pressed once it takes it) to the level's
#     first frame on the screen, beside the peer from its start to its
#     first drawn map frame (its window caught until the map shows);
#   - standing and walking in the first level, the cards window open over
#     it, and fighting: the program's mage among 100 monsters, casting his
#     spells at them (game_start_bench --fight), beside the peer's hero
#     among 100 zombies, attacking them (PEER_FIGHT of peer_level.sh);
#   - the town, standing at its middle (its atmosphere on), beside the
#     peer's town map standing at its middle (PEER_MAP of peer_level.sh),
#     and the
#     crosscut screen, each reached through the select screen (its
#     "enter" to the screen taking the player's input), beside the peer
#     standing in its first map;
#   - for each: cores per drawn frame, resident memory and its peak
#     (VmHWM), and the fragment shader's invocations a frame (Mesa's HUD
#     counter "ps-invocations", dumped: fragments shaded, not samples
#     passed).
# The program and the peer take turns PAIRS times (default 3): a shared
# machine's load moves either one's cores by a tenth or more from run to
# run, so each pair's ratios are printed and their medians set against the
# goals.
#
# It builds nothing: the folder given is a release tree built beforehand
# (the targets kryvane and game_start_bench; renderer_floor,
# generation_bench, dungeon_bench and content_level_bench for the rest).
#
#   [PAIRS=n] [SIZES="WxH ..."] bench/game_figures.sh <build folder> [span seconds]     (span 20)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-}"
idle="${2:-20}"
pairs="${PAIRS:-3}"
sizes="${SIZES:-1280x720 1920x1080}"
[[ "$pairs" =~ ^[1-9][0-9]?$ ]] || { echo "game_figures: PAIRS is a count from 1 to 99" >&2; exit 1; }
[[ "$idle" =~ ^[1-9][0-9]*$ ]] || { echo "game_figures: the span is a count of seconds" >&2; exit 1; }
for size in $sizes; do
    [[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || { echo "game_figures: a size is WIDTHxHEIGHT, as 1280x720" >&2; exit 1; }
done
if [ -z "$build" ]; then
    echo "usage: bench/game_figures.sh <release build folder> [span seconds]" >&2
    exit 1
fi
for target in program/kryvane bench/game_start_bench; do
    if [ ! -x "$build/$target" ]; then
        echo "game_figures: no $build/$target: build the targets kryvane and game_start_bench in that tree first" >&2
        exit 1
    fi
done
# bench: whether the tree holds it (said once when it does not).
have() {
    [ -x "$build/bench/$1" ] && return 0
    echo "game_figures: no $build/bench/$1: its figures are left out" >&2
    return 1
}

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
touch "$out/floor.txt" "$out/floor_level.txt" "$out/gen.txt" "$out/dungeon.txt" "$out/content_level.txt"
! have renderer_floor || "$build/bench/renderer_floor" --span "$idle" >"$out/floor.txt" 2>&1 || true
"$build/bench/game_start_bench" --select --runs 1 --idle "$idle" >"$out/start.txt" 2>&1 || true
fps=$(grep -oE 'GAMEIDLE .*' "$out/start.txt" | grep -oE 'frames_per_second=[0-9.]+' | grep -oE '[0-9.]+$' || true)
! have renderer_floor ||
    "$build/bench/renderer_floor" --span "$idle" --fps "${fps:-60}" >"$out/floor_level.txt" 2>&1 || true
! have generation_bench ||
    "$build/bench/generation_bench" --benchmark_filter='BM_Generate(Maze|Catacombs|Hell)Levels' >"$out/gen.txt" 2>&1 || true
! have dungeon_bench || "$build/bench/dungeon_bench" --benchmark_filter='BM_Level(Frame100Monsters|Save|Load)' \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true >"$out/dungeon.txt" 2>&1 || true
! have content_level_bench || HOME="$out" XDG_DATA_HOME="$out" XDG_CONFIG_HOME="$out/.config" \
    XDG_RUNTIME_DIR="$out" "$build/bench/content_level_bench" >"$out/content_level.txt" 2>&1 || true

# The program and the peer on a private display of each size, one after the
# other, with the rasteriser's default threads and with one.
side=
runs=()
if [ -x "$peer" ] && command -v Xvfb >/dev/null; then
    for size in $sizes; do
        exec 3< <(Xvfb -displayfd 1 -nolisten tcp -screen 0 "${size}x24" 2>/dev/null & echo "pid $!")
        read -r _ xvfb <&3 || true
        read -r number <&3 || true
        [ -n "$number" ] || continue
        side=1
        for threads in default 1; do
            key="$size-$threads"
            runs+=("$key")
            lp=(env -u LP_NUM_THREADS)
            [ "$threads" = default ] || lp=(env LP_NUM_THREADS="$threads")
            for ((i = 1; i <= pairs; i++)); do
                for who in window fight town crosscut peer peerfight peertown; do
                    hud="$out/hud-$key-$who$i"
                    mkdir -p "$hud"
                    hudenv=(DISPLAY=":$number" GALLIUM_HUD=ps-invocations GALLIUM_HUD_DUMP_DIR="$hud"
                            GALLIUM_HUD_PERIOD=1 GALLIUM_HUD_VISIBLE=false)
                    case $who in
                    window) "${lp[@]}" "${hudenv[@]}" "$build/bench/game_start_bench" --window --select --runs 1 \
                                --idle "$idle" >"$out/$key-window$i.txt" 2>&1 || true ;;
                    fight) "${lp[@]}" "${hudenv[@]}" "$build/bench/game_start_bench" --window --fight "$idle" \
                               --runs 1 >"$out/$key-fight$i.txt" 2>&1 || true ;;
                    town | crosscut) "${lp[@]}" "${hudenv[@]}" "$build/bench/game_start_bench" --window --select \
                                         --screen "$who" --runs 1 --idle "$idle" >"$out/$key-$who$i.txt" 2>&1 || true ;;
                    peer) "${lp[@]}" "${hudenv[@]}" bench/peer_level.sh "$peer" "$idle" 1 "$size" \
                              >"$out/$key-peer$i.txt" 2>&1 || true ;;
                    peerfight) "${lp[@]}" "${hudenv[@]}" PEER_FIGHT=100 bench/peer_level.sh "$peer" "$idle" 1 "$size" \
                                   >"$out/$key-peerfight$i.txt" 2>&1 || true ;;
                    peertown) "${lp[@]}" "${hudenv[@]}" PEER_MAP=maps/perdition_harbor.txt,20,18 \
                                  bench/peer_level.sh "$peer" "$idle" 1 "$size" >"$out/$key-peertown$i.txt" 2>&1 || true ;;
                    esac
                done
            done
        done
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
        xvfb=
    done
fi

echo "== the game's figures ($(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
echo "-- level generation (15000-unit paths, 1 try each seed)"
grep -E '^BM_Generate' "$out/gen.txt" | sed -E 's/^BM_Generate([A-Za-z]+)Levels.*(failed=[^ ]+).*(max_ms=[^ ]+).*(median_ms=[^ ]+).*/  \1: \4 \3 \2/' || true
echo "-- one level (recording device)"
grep -E '_median|_max' "$out/dungeon.txt" | awk '{printf "  %-36s %s %s CPU\n", $1, $4, $5}' || true
echo "-- one level frame, the content's monsters among 400 objects (recording device; goal 100 at most 2 ms, linear)"
grep -aE '^BM_ContentLevelFrame/' "$out/content_level.txt" | awk '{printf "  %-36s %s %s CPU %s %s\n", $1, $4, $5, $7, $10}' || true
echo "-- the pedestal's click (the second start through the select screen) to the level's first frame (offscreen)"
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

echo "-- beside the peer ($peer) on a private Xvfb at $sizes, Mesa's software renderer, in windows (a shared machine's figures are noisy)"
if [ -z "$side" ]; then
    echo "  no peer run: $peer or Xvfb is missing (Debian's flare: apt-get install flare)"
    exit 0
fi
# value tag field file: the field of the tagged line
value() { grep -oE "$1 .*" "$3" | grep -oE " $2=[0-9.]+" | head -1 | grep -oE '[0-9.]+$' || true; }
# median values...: the middle one (the mean of the middle two), or nothing
median() { printf '%s\n' "$@" | grep -E '^[0-9.]+$' | sort -g |
    awk '{ v[NR] = $1 } END { if (NR) printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# ratio a b: a / b, or nothing without both
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "" && b + 0 > 0) printf "%.3f", a / b }'; }
for key in "${runs[@]}"; do
    size=${key%-*} threads=${key#*-}
    echo "-- $size, rasteriser threads: $threads"
    declare -A r=()
    for ((i = 1; i <= pairs; i++)); do
        w="$out/$key-window$i.txt" p="$out/$key-peer$i.txt"
        echo "  pair $i"
        for who in window fight town crosscut; do
            f="$out/$key-$who$i.txt"
            grep -oE '(GAMESTART 2|GAMEIDLE|GAMEWALK|GAMECARDS|GAMEFIGHT|GAMETOWN|GAMECROSSCUT) .*' "$f" |
                sed "s/^/    ours ($who): /" || echo "    ours ($who): no figures: $(tail -3 "$f")"
        done
        for who in peer peerfight peertown; do
            f="$out/$key-$who$i.txt"
            grep -oE '(PEERLOAD|PEERFIRST|PEERIDLE|PEERWALK|PEERFIGHT) .*' "$f" | sed "s/^/    $who: /" ||
                echo "    $who: no figures: $(tail -3 "$f")"
        done
        # name our-tag our-file peer-tag peer-file peer's-name
        for pair in "standing GAMEIDLE window PEERIDLE peer peer" "walking GAMEWALK window PEERWALK peer peer" \
                    "cards GAMECARDS window PEERIDLE peer peer_standing" \
                    "fighting GAMEFIGHT fight PEERFIGHT peerfight peer_fighting" \
                    "town GAMETOWN town PEERIDLE peertown peer's_town" \
                    "crosscut GAMECROSSCUT crosscut PEERIDLE peer peer_standing"; do
            set -- $pair
            name=$1 f="$out/$key-$3$i.txt" q="$out/$key-$5$i.txt" against=${6//_/ }
            ours=$(ratio "$(value "$2" cores "$f")" "$(value "$2" frames_per_second "$f")")
            theirs=$(ratio "$(value "$4" cores "$q")" "$(value "$4" frames_per_second "$q")")
            cores=$(ratio "$ours" "$theirs")
            memory=$(ratio "$(value "$2" resident_mb "$f")" "$(value "$4" resident_mb "$q")")
            peak=$(ratio "$(value "$2" peak_mb "$f")" "$(value "$4" peak_mb "$q")")
            ps=$(value "$2" ps_invocations "$f") pps=$(value "$4" ps_invocations "$q")
            pixels=$(ratio "$ps" "$(awk -v s="$size" 'BEGIN { split(s, d, "x"); print d[1] * d[2] }')")
            echo "    $name: cores per drawn frame ${ours:-?} ours, ${theirs:-?} the $against: ${cores:-?} times;" \
                 "frames a second $(value "$2" frames_per_second "$f") ours, $(value "$4" frames_per_second "$q") the $against;" \
                 "resident memory ${memory:-?} times, its peak ${peak:-?} times;" \
                 "fragments shaded a frame ${ps:-?} ours (${pixels:-?} times the view's pixels), ${pps:-?} the $against"
            r[$name-cores]+=" $cores" r[$name-memory]+=" $memory" r[$name-peak]+=" $peak" r[$name-pixels]+=" $pixels"
        done
        f=$(grep -oE 'PEERFIRST [0-9.]+' "$p" | grep -oE '[0-9.]+$' || true)
        r[start-peer]+=" $f"
        for who in window town crosscut; do
            g=$(value "GAMESTART 2" total "$out/$key-$who$i.txt") e=$(value "GAMESTART 2" entered "$out/$key-$who$i.txt")
            echo "    a later start into the ${who/window/level}: the pedestal's click through the select screen to the screen" \
                 "${g:-?} s (its enter to the screen ${e:-?} s); the peer from its start to its first drawn map ${f:-?} s"
            r[start-$who]+=" $g" r[enter-$who]+=" $e"
        done
    done
    echo "  medians of the $pairs pairs"
    for name in standing walking cards fighting town crosscut; do
        echo "    $name: cores per drawn frame $(median ${r[$name-cores]:-}) times the peer's (goal at most 0.5);" \
             "resident memory $(median ${r[$name-memory]:-}) times, peak $(median ${r[$name-peak]:-}) times" \
             "(goal at most 1.25); fragments shaded $(median ${r[$name-pixels]:-}) times the view (goal at most 2)"
    done
    for who in window town crosscut; do
        echo "    a later start into the ${who/window/level}: ours $(median ${r[start-$who]:-}) s" \
             "(enter to the screen $(median ${r[enter-$who]:-}) s), the peer $(median ${r[start-peer]:-}) s (goal no slower)"
    done
    unset r
done
