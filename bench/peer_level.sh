#!/usr/bin/env bash
# The peer standing in its first map, measured as the program is in its
# level: Debian's flare-engine with flare-game on a fresh home, in a window
# on the X server DISPLAY names (a private Xvfb), with SDL's dummy sound
# driver. A first start creates a character through the peer's own menus
# (clicked with xdotool at its default 640x480 window) and saves it in its
# first map; each later start loads that save ("--load-slot=1") and reports
#   PEERLOAD seconds       from the start to the saved map loaded (its log's
#                          fog mask line, the last before the map draws)
#   PEERFIRST seconds      from the start to its first drawn map frame: its
#                          window caught (xwd) again and again until, after
#                          that line, a catch differs from the last one
#                          before it (or, with none before it, shows a lit
#                          picture); as fine as a catch takes (some 10 ms)
#   PEERIDLE cores=... resident_mb=... frames_per_second=... peak_mb=...
#                          over the span, the hero still (peak_mb: the
#                          resident high-water mark, VmHWM, at its end)
#   PEERWALK cores=... resident_mb=... frames_per_second=... legs=N moved=M
#                          over as long a span, the hero walking: W, S, A
#                          and D held in turn for three seconds each (N
#                          legs), M of them seen to move the view
# The frames a second come from Mesa's frame counter (GALLIUM_HUD's "fps",
# dumped, not drawn); the peer shows its own too (its "show_fps" setting).
# With PEER_SHOTS naming a folder, a screenshot of each run standing and
# one of its first leg of the walk are kept there.
#
# The fragments shaded per frame come from Mesa's own counters: with
# GALLIUM_HUD=ps-invocations (and GALLIUM_HUD_DUMP_DIR=<folder>) set, each
# span's line adds ps_invocations=..., the mean of the HUD's dumped values
# over the span (a value is the mean count of the period's frames); the
# same works for game_start_bench --window.
# With a size (as 1280x720) the loaded starts draw at that window size
# rather than the peer's default.
#
# By the environment:
#   PEER_MAP=<map>[,x,y]   (a map file of the peer's data, as
#                    maps/perdition_harbor.txt, the peer's town) the saved hero
#                    stands in that map at its hero_pos (or at tile x,y)
#                    instead of where he arrived (the save's spawn); the town's
#                    hero_pos is its west gate, which the walk's leg to the
#                    left leaves by (maps/perdition_harbor.txt,20,18 stands in
#                    its middle)
#   PEER_FIGHT=<n>   (1 to 999) the hero fights n zombies instead of standing
#                    and walking: a mod of the run's own (under its data
#                    folder, listed in its config folder's mods.txt) holds a
#                    copy of the map (PEER_MAP's, or the save's) with an enemy
#                    group of n zombies (category "zombie") round the hero's
#                    place, where the save puts him; the save's hero is made
#                    level 20 (the experience of the peer's table) with his
#                    stat points spent (physical 30, mental 30, offense 20,
#                    defense 24) so that he lives through the span. He
#                    attacks as a player does with the pointer: the main
#                    button held down beside him, the pointer going round
#                    him where the zombies crowd (an eighth of a turn each
#                    half second), and every three seconds the second button
#                    held for one (his fireballs) instead. Its line is
#                      PEERFIGHT cores=... resident_mb=... frames_per_second=... foes=n
#                    and with PEER_SHOTS a screenshot of the fight's middle
#                    is kept there.
#
#   bench/peer_level.sh [peer] [span seconds] [runs] [size]
#                                              (default /usr/games/flare, 20, 3, 640x480)
set -euo pipefail
peer="${1:-/usr/games/flare}"
span="${2:-20}"
runs="${3:-3}"
size="${4:-}"
if [ -n "$size" ] && ! [[ "$size" =~ ^[0-9]+x[0-9]+$ ]]; then
    echo "peer_level: the size is WIDTHxHEIGHT, as 1280x720" >&2
    exit 1
fi
fight="${PEER_FIGHT:-}"
if [ -n "$fight" ] && ! [[ "$fight" =~ ^[1-9][0-9]{0,2}$ ]]; then
    echo "peer_level: PEER_FIGHT is a count of zombies from 1 to 999" >&2
    exit 1
fi
if [ -n "${PEER_MAP:-}" ] && { ! [[ "$PEER_MAP" =~ ^[A-Za-z0-9_/.-]+\.txt(,[0-9]+,[0-9]+)?$ ]] || [[ "$PEER_MAP" == *..* ]]; }; then
    echo "peer_level: PEER_MAP names a map file of the peer's data and maybe a tile, as maps/perdition_harbor.txt,20,18" >&2
    exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
    echo "peer_level: DISPLAY must name an X server (a private Xvfb)" >&2
    exit 1
fi
for tool in xdotool import compare identify xwd python3; do
    command -v "$tool" >/dev/null || { echo "peer_level: $tool is needed" >&2; exit 1; }
done

dir=$(mktemp -d /tmp/peer_level.XXXXXX)
pid=
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
    rm -rf "$dir"
}
trap cleanup EXIT
export HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" XDG_DATA_HOME="$dir/home/.local/share" \
    XDG_RUNTIME_DIR="$dir/home" SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
settings="$XDG_CONFIG_HOME/flare/settings.txt"

start() {  # start [arguments...]: the peer in the background, its output in $dir/out.txt
    : >"$dir/out.txt"
    "$peer" "$@" >"$dir/out.txt" 2>&1 &
    pid=$!
}
stop() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
}
wait_for() {  # wait_for pattern seconds: true once the peer's output holds it
    local end=$((SECONDS + $2))
    while [ $SECONDS -lt $end ]; do
        grep -q "$1" "$dir/out.txt" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.02
    done
    return 1
}
click() {  # click x y: inside the peer's window
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 1.5
}

# The first start writes the settings; its movement question is marked answered.
start
for _ in $(seq 1 300); do [ -s "$settings" ] && break; sleep 0.1; done
sleep 0.5
stop
sed -i 's/^move_type_dimissed=0/move_type_dimissed=1/; s/^show_fps=0/show_fps=1/' "$settings"

# A character made through the menus, saved where it arrives.
start
window=$(xdotool search --sync --pid "$pid" | head -1)
sleep 2
click 320 382   # play
click 480 429   # new game
click 391 466   # create
sleep 2
xdotool key --window "$window" Escape   # past the story's pictures
save=$(ls -d "$XDG_DATA_HOME"/flare/saves/*/1 2>/dev/null | head -1 || true)
for _ in $(seq 1 100); do [ -n "$save" ] && [ -s "$save/avatar.txt" ] && break; sleep 0.1
    save=$(ls -d "$XDG_DATA_HOME"/flare/saves/*/1 2>/dev/null | head -1 || true); done
sleep 2
stop
if [ -z "$save" ] || [ ! -s "$save/avatar.txt" ]; then
    echo "peer_level: the peer saved no game (its clicks missed?)" >&2
    exit 1
fi

if [ -n "$size" ]; then
    sed -i "s/^resolution_w=.*/resolution_w=${size%x*}/; s/^resolution_h=.*/resolution_h=${size#*x}/" "$settings"
fi

# The peer's data folder and its active mods, as its log of the start that
# saved names them; a data file is the last active mod's that holds it.
log="$XDG_CONFIG_HOME/flare/flare_log.txt"
data=$(sed -n "s/^INFO: main: PATH_DATA = '\(.*\)'$/\1/p" "$log" 2>/dev/null | tail -1)
mods=$(sed -n 's/^INFO: Active mods: //p' "$log" 2>/dev/null | tail -1 | sed 's/ ([^)]*)//g; s/,/ /g')
data_file() {
    local mod found=
    for mod in $mods; do [ -f "$data/mods/$mod/$1" ] && found="$data/mods/$mod/$1"; done
    echo "$found"
}
avatar="$save/avatar.txt"
# The map the hero starts in, and his place there: "map,x,y" as the save's spawn.
spawn=$(sed -n 's/^spawn=//p' "$avatar" | head -1)
if [ -n "${PEER_MAP:-}" ]; then
    file=$(data_file "${PEER_MAP%%,*}")
    pos=$([ -n "$file" ] && awk -F= '/^\[header\]/ { h = 1; next } /^\[/ { h = 0 }
                                    h && $1 == "hero_pos" { print $2; exit }' "$file" || true)
    if ! [[ "$pos" =~ ^[0-9]+,[0-9]+$ ]]; then
        echo "peer_level: no map ${PEER_MAP%%,*} with a hero_pos in the peer's data (${data:-not found}, mods: ${mods:-none})" >&2
        exit 1
    fi
    [[ "$PEER_MAP" != *,* ]] || pos=${PEER_MAP#*,}
    spawn="${PEER_MAP%%,*},$pos"
fi
if ! [[ "$spawn" =~ ^([A-Za-z0-9_/.-]+\.txt),([0-9]+),([0-9]+)$ ]]; then
    echo "peer_level: the save's spawn \"$spawn\" is not a map and a place" >&2
    exit 1
fi
x=${BASH_REMATCH[2]} y=${BASH_REMATCH[3]}
where="${spawn%%,*}"
if [ -n "$fight" ]; then
    # The map copied into a mod of the run's own, n zombies round the hero.
    file=$(data_file "${spawn%%,*}")
    table=$(data_file engine/xp_table.txt)
    xp=$([ -n "$table" ] && sed -n 's/^level=20,\([0-9][0-9]*\)$/\1/p' "$table" | head -1 || true)
    if [ -z "$file" ] || [ -z "$xp" ]; then
        echo "peer_level: the peer's data lacks ${spawn%%,*} or its experience table's level 20" >&2
        exit 1
    fi
    # A square that holds them some four tiles each, the hero at its middle.
    half=$(awk -v n="$fight" 'BEGIN { printf "%d", int(sqrt(4 * n) / 2) + 3 }')
    fightmod="$XDG_DATA_HOME/flare/mods/bench_fight"
    mkdir -p "$fightmod/maps"
    printf 'description=The bench'"'"'s fight\ngame=flare-game\nversion=1.0\n' >"$fightmod/settings.txt"
    { cat "$file"; printf '\n[enemy]\ntype=enemy\nlocation=%d,%d,%d,%d\ncategory=zombie\nlevel=1,3\nnumber=%d,%d\n' \
        $((x > half ? x - half : 0)) $((y > half ? y - half : 0)) $((2 * half + 1)) $((2 * half + 1)) "$fight" "$fight"
    } >"$fightmod/maps/bench_fight.txt"
    { for mod in $mods; do [ "$mod" = default ] || echo "$mod"; done; echo bench_fight; } >"$XDG_CONFIG_HOME/flare/mods.txt"
    spawn="maps/bench_fight.txt,$x,$y"
    sed -i "s/^xp=.*/xp=$xp/; s/^build=.*/build=30,30,20,24/" "$avatar"
fi
sed -i "s#^spawn=.*#spawn=$spawn#" "$avatar"

cpu() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
# The loaded starts count their frames through Mesa's own frame counter,
# one line a second (beside whatever counters GALLIUM_HUD already names),
# drawn nowhere.
hud="${GALLIUM_HUD_DUMP_DIR:-$dir/hud}"
mkdir -p "$hud"
frames() { [ -f "$hud/fps" ] && wc -l <"$hud/fps" || echo 0; }
# span seconds label [keys...]: the peer's cores, resident memory and frames
# a second over the span, its log line labelled; with keys, the hero walks:
# each key held in turn for three seconds (opposite directions one after
# the other, so that he paces to and fro), pressed as a player presses them.
span() {
    local seconds=$1 label=$2 key= next=0 k=0 kb=0 n=0 c0 w0 l0 c1 w1 l1 end
    shift 2
    local keys=("$@") tick=0 button=
    c0=$(cpu "$pid"); w0=$(date +%s.%N); l0=$(frames)
    end=$((SECONDS + seconds))
    while [ $SECONDS -lt $end ]; do
        [ "$label" = PEERFIGHT ] && fight_step "$tick" && tick=$((tick + 1))
        if [ ${#keys[@]} -gt 0 ] && [ $SECONDS -ge $next ]; then
            [ -n "$key" ] && xdotool keyup "$key"
            leg "$k"
            key=${keys[$((k % ${#keys[@]}))]}
            k=$((k + 1))
            xdotool keydown "$key"
            next=$((SECONDS + 3))
        fi
        kb=$((kb + $(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status"))); n=$((n + 1))
        sleep 0.25
    done
    [ -n "$key" ] && xdotool keyup "$key" && leg "$k"
    [ -z "$button" ] || xdotool mouseup "$button"
    c1=$(cpu "$pid"); w1=$(date +%s.%N); l1=$(frames)
    # The frame counter's lines of the span, one a second.
    fps=$(if [ "$l1" -gt "$l0" ]; then sed -n "$((l0 + 1)),${l1}p" "$hud/fps" | awk '{ s += $1 } END { printf "%.1f", s / NR }'; else echo 0; fi)
    # The fragment shader's counts of the same seconds.
    local ps="" file
    file=$(ls "$hud"/ps*invocations* 2>/dev/null | head -1 || true)
    if [ -n "$file" ] && [ "$l1" -gt "$l0" ]; then
        ps=$(sed -n "$((l0 + 1)),${l1}p" "$file" | awk '{ s += $1 } END { if (NR) printf " ps_invocations=%.0f", s / NR }')
    fi
    awk -v c0="$c0" -v c1="$c1" -v w0="$w0" -v w1="$w1" -v tick="$(getconf CLK_TCK)" -v kb="$kb" -v n="$n" \
        -v run="$run" -v label="$label" -v fps="$fps" -v legs="$k" -v moved="$moved" -v ps="$ps" \
        -v foes="$([ "$label" = PEERFIGHT ] && echo " foes=$fight" || true)" \
        -v peak="$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")" 'BEGIN {
        printf "  run %d: %s cores=%.3f resident_mb=%.1f frames_per_second=%s span=%.1f%s%s peak_mb=%.1f%s\n", run, label,
               (c1 - c0) / tick / (w1 - w0), kb / n / 1024, fps, w1 - w0,
               (legs > 0 ? sprintf(" legs=%d moved=%d", legs, moved) : ""), foes, peak / 1024, ps }'
}
# The poller of the first drawn map frame (see PEERFIRST): pid, log, start time.
cat >"$dir/first_map.py" <<'PY'
import os, struct, subprocess, sys, time
pid, log, t0 = sys.argv[1], sys.argv[2], float(sys.argv[3])
def catch(window):
    data = subprocess.run(["xwd", "-silent", "-id", window], capture_output=True).stdout
    if len(data) < 100: return None
    f = struct.unpack(">25I", data[:100])
    size, width, height, bpp, line, ncolors = f[0], f[4], f[5], f[11], f[12], f[19]
    start = size + 12 * ncolors
    if bpp != 32 or width == 0 or len(data) < start + line * height: return None
    # Every 8th pixel of every 8th row: its brightest channel.
    return [max(data[start + y * line + x * 4: start + y * line + x * 4 + 3])
            for y in range(0, height, 8) for x in range(0, width, 8)]
window, before, seen, end = None, None, None, time.time() + 60
while time.time() < end:
    try: os.kill(int(pid), 0)
    except OSError: sys.exit(1)
    if window is None:
        out = subprocess.run(["xdotool", "search", "--pid", pid], capture_output=True, text=True).stdout.split()
        window = out[0] if out else None
        if window is None: time.sleep(0.01); continue
    loaded = "FogOfWar" in open(log, errors="replace").read()
    at = time.time()
    if loaded and seen is None: seen = at
    picture = catch(window)
    if picture is None: time.sleep(0.01); continue
    if not loaded:
        before = picture
        continue
    if before is None: shown = sum(v > 40 for v in picture) > len(picture) / 5
    else: shown = sum(abs(a - b) > 40 for a, b in zip(picture, before)) > len(picture) / 10
    if shown:
        print("%.3f %.3f" % (seen - t0, at - t0))
        sys.exit(0)
sys.exit(1)
PY
# fight_step n: the n-th quarter second of the fight (see PEER_FIGHT): the
# pointer beside the hero, an eighth of a turn on every second step (the
# view's middle is his place; a zombie's body stands some 12 pixels above
# its feet), the main button held, the second one in the last second of
# every three; the view caught once halfway (fight.png). Sets button to the
# one held.
fight_step() {
    local held=1
    [ $(($1 % 12)) -ge 8 ] && held=3
    read -r px py < <(awk -v d=$(($1 / 2 % 8)) -v w="$width" -v h="$height" \
        'BEGIN { a = d * 3.14159265 / 4; printf "%d %d\n", w / 2 + 56 * cos(a), h / 2 - 12 + 28 * sin(a) }')
    xdotool mousemove --window "$window" "$px" "$py"
    if [ "$held" != "$button" ]; then
        [ -z "$button" ] || xdotool mouseup "$button"
        xdotool mousedown "$held"
        button=$held
    fi
    [ -f "$dir/fight.png" ] || [ $SECONDS -lt "$halfway" ] || import -window "$window" "$dir/fight.png" 2>/dev/null || true
}
# leg n: after the n-th key of a walk (from 0, nothing yet held), the view
# is caught; a leg in which a tenth of it changed counts as walked (the
# view follows the hero).
moved=0
leg() {
    [ "$1" -eq 0 ] && moved=0
    import -window "$window" "$dir/leg_$1.png" 2>/dev/null || return 0
    [ "$1" -gt 0 ] && [ -s "$dir/leg_$(($1 - 1)).png" ] || return 0
    local changed
    changed=$(compare -metric AE -fuzz 15% "$dir/leg_$(($1 - 1)).png" "$dir/leg_$1.png" null: 2>&1 || true)
    changed=${changed%% *}
    awk -v c="${changed%%.*}" -v all="$(identify -format '%[fx:w*h]' "$dir/leg_$1.png")" \
        'BEGIN { exit !(c + 0 > all / 10) }' && moved=$((moved + 1))
    return 0
}
echo "peer_level: $peer in $where${fight:+ among $fight zombies} at ${size:-its default size}, loaded from a save ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
export GALLIUM_HUD="${GALLIUM_HUD:+$GALLIUM_HUD,}fps" GALLIUM_HUD_DUMP_DIR="$hud" GALLIUM_HUD_PERIOD="${GALLIUM_HUD_PERIOD:-1}"
export GALLIUM_HUD_VISIBLE="${GALLIUM_HUD_VISIBLE:-false}"
for run in $(seq 1 "$runs"); do
    rm -f "$hud/fps"
    t0=$(date +%s.%N)
    start --load-slot=1
    # The map's line as the poller saw it, and its first drawn frame.
    read -r seen first < <(python3 "$dir/first_map.py" "$pid" "$dir/out.txt" "$t0" || true) || true
    if ! wait_for "FogOfWar" 60; then
        echo "  run $run: the save did not load" >&2
        stop
        continue
    fi
    t1=$(date +%s.%N)
    [ -z "${seen:-}" ] || t1=$(awk -v t0="$t0" -v s="$seen" 'BEGIN { printf "%.6f", t0 + s }')
    window=$(xdotool search --sync --pid "$pid" | head -1)
    # The keys go where the pointer's window has the focus.
    xdotool mousemove --window "$window" 400 300 windowfocus "$window" 2>/dev/null || true
    sleep 5
    awk -v t0="$t0" -v t1="$t1" -v run="$run" 'BEGIN { printf "  run %d: PEERLOAD %.3f\n", run, t1 - t0 }'
    [ -z "${first:-}" ] || echo "  run $run: PEERFIRST $first"
    if [ -n "$fight" ]; then
        read -r width height < <(xdotool getwindowgeometry --shell "$window" |
            awk -F= '$1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 } END { print w, h }')
        rm -f "$dir/fight.png"
        halfway=$((SECONDS + span / 2))
        span "$span" PEERFIGHT
        stop
        [ -z "${PEER_SHOTS:-}" ] || cp "$dir/fight.png" "$PEER_SHOTS/peer_fight_$run.png" 2>/dev/null || true
        continue
    fi
    span "$span" PEERIDLE
    shot="$dir/shot_$run.png"
    import -window "$window" "$shot" 2>/dev/null || true
    span "$span" PEERWALK w s a d
    stop
    if [ -n "${PEER_SHOTS:-}" ]; then
        cp "$shot" "$PEER_SHOTS/peer_level_$run.png"
        cp "$dir/leg_1.png" "$PEER_SHOTS/peer_walk_$run.png" 2>/dev/null || true
    fi
done
