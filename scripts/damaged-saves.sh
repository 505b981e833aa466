#!/bin/bash
# Starts the program under a virtual display with one file of a played save
# damaged at a time, and keeps a screenshot of what the player is told and a
# line of what became of the save's files. Not a test of the suite: a look at
# the real program by hand.
#
#   scripts/damaged-saves.sh PROGRAM_FOLDER WORK_FOLDER SHOTS_FOLDER [CASE...]
#
# PROGRAM_FOLDER holds kryvane and its packages; WORK_FOLDER is made afresh
# (every run's home, settings and saves lie below it). A case is FILE:DAMAGE,
# FILE one of char.vek, cards.dat, kryvane.save, level (the hero's current
# level file), DAMAGE one of half, flipped, zeroed, folder, unreadable, other
# (another slot's file; for kryvane.save another profile's), newer (its format
# or version byte raised by one). Without cases,
# all of them. DISPLAY_NUMBER (66) is the virtual display's number.
set -u
export LC_ALL=C
PROGRAM=$(realpath "$1") WORK=$2 SHOTS=$3
shift 3
NUMBER=${DISPLAY_NUMBER:-66}
W=1280 H=800
export DISPLAY=:$NUMBER SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
unset SDL_VIDEODRIVER
mkdir -p "$SHOTS"
# KEEP_BASE=1 plays the cases again on the played save an earlier run left.
[ "${KEEP_BASE:-0}" = 1 ] && [ -f "$WORK/base.sums" ] || rm -rf "$WORK"
mkdir -p "$WORK"
WORK=$(realpath "$WORK")
SHOTS=$(realpath "$SHOTS")

XVFB=
if ! xdpyinfo >/dev/null 2>&1; then
    Xvfb "$DISPLAY" -screen 0 ${W}x${H}x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB=$!
    sleep 1
fi
PID=
cleanup() {
    [ -n "$PID" ] && kill "$PID" 2>/dev/null
    [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null
}
trap cleanup EXIT

# A program folder: the program copied (it runs from its own folder), its
# packages linked, the feedback agreement declined, the online check sent to
# a closed port.
make_run() {
    local run=$1
    mkdir -p "$run/bin" "$run/home"
    cp "$PROGRAM/kryvane" "$run/bin/"
    for p in "$PROGRAM"/*.pac; do ln -s "$(realpath "$p")" "$run/bin/"; done
    : >"$run/bin/nofeedback.txt"
    printf '<?xml version="1.0" encoding="utf-8" ?>\n<Lumhaven><web><website val="http://127.0.0.1:9/" /></web></Lumhaven>\n' \
        >"$run/bin/registry.xml"
}

RUN= USER_ID=0
log_file() { find "$RUN/home" -name kryvane_log.txt 2>/dev/null | head -1; }
log_size() { local f; f=$(log_file); [ -n "$f" ] && stat -c %s "$f" || echo 0; }
# Waits up to $2 seconds for text $1 in the log after byte $3; 0 when found.
wait_log() {
    local text=$1 seconds=$2 from=${3:-0} f i
    for ((i = 0; i <= seconds * 10; ++i)); do
        f=$(log_file)
        if [ -n "$f" ] && tail -c +$((from + 1)) "$f" | grep -qF -- "$text"; then return 0; fi
        kill -0 "$PID" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
start() {
    local home=$RUN/home
    local env=(env -i HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
        XDG_RUNTIME_DIR="$home/run" DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null PATH="$PATH" "$@")
    mkdir -p "$home/data" "$home/config" "$home/run"
    chmod 700 "$home/run"
    [ "$USER_ID" != 0 ] && chown -R "$USER_ID:$USER_ID" "$RUN"
    if [ "$USER_ID" != 0 ]; then
        (cd "$RUN/bin" && exec setpriv --reuid="$USER_ID" --regid="$USER_ID" --clear-groups "${env[@]}" ./kryvane \
            >>"$home/stdout.txt" 2>&1) &
    else
        (cd "$RUN/bin" && exec "${env[@]}" ./kryvane >>"$home/stdout.txt" 2>&1) &
    fi
    PID=$!
}
stop() {
    [ -n "$PID" ] || return
    kill "$PID" 2>/dev/null
    for ((i = 0; i < 100; ++i)); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$PID" 2>/dev/null
    wait "$PID" 2>/dev/null
    PID=
}
window() { xdotool search --sync --onlyvisible --pid "$PID" 2>/dev/null | head -1; }
key() { xdotool windowfocus --sync "$(window)" key "$1" >/dev/null 2>&1; }
click_at() { xdotool mousemove "$1" "$2" >/dev/null 2>&1; sleep 0.25; xdotool click 1 >/dev/null 2>&1; }
# Clicks at x y until text shows in the log after byte $4 (up to 8 clicks).
click_until() {
    local x=$1 y=$2 text=$3 from=$4 n
    xdotool mousemove "$x" "$y" >/dev/null 2>&1
    sleep 0.25
    for ((n = 0; n < 8; ++n)); do
        wait_log "$text" 1 "$from" && return 0
        xdotool click 1 >/dev/null 2>&1
    done
    wait_log "$text" 3 "$from"
}
shot() { import -window root -resize 50% "$SHOTS/$1.png" 2>/dev/null; }

# The first start of a profile: stopped at its language window; the supporter
# offer then counts as answered.
first_start() {
    start
    wait_log "select_language.proto_frm" 90 || { echo "no language window"; return 1; }
    stop
    local reg
    reg=$(find "$RUN" -name registry.xml -newer "$RUN/bin/kryvane" | head -1)
    [ -n "$reg" ] && sed -i 's|<global>|<global>\n        <SupporterAnswered val="1" />|' "$reg"
}
# Starts to the menu and skips its opening; 0 when the menu is all there.
to_menu() {
    start "$@"
    local m
    wait_log "LumMainMenu -> Menu (from game 0" 90 || return 1
    m=$(log_size)
    xdotool windowfocus --sync "$(window)" keydown space >/dev/null 2>&1
    # A start that plays no opening has nothing to skip: it shows all at once.
    wait_log "LumMainMenu -> everything shown" 10 "$m" || sleep 5
    xdotool keyup space >/dev/null 2>&1
    kill -0 "$PID" 2>/dev/null || return 1
    sleep 1.5
    if wait_log "supporter_acknowledgement.proto_frm" 2 "$m"; then
        sleep 1.5
        key Escape
        sleep 1
    fi
    return 0
}
# Clicks the pedestal; 0 once the loader has finished.
to_game() {
    local m
    sleep 3
    m=$(log_size)
    # The pedestal takes clicks once it has come in.
    for ((round = 0; round < 4; ++round)); do
        xdotool mousemove 100 100 >/dev/null 2>&1
        sleep 0.5
        click_until 502 450 "LumGameIntroPlayer -> " "$m" && break
    done
    wait_log " >> KRY LOADER COMPLETE <<" 120 "$m"
}
# From the select screen into the level, naming a new hero.
set_out() {
    local m=$1 t
    wait_log "KrySelectScreenGUI -> the select screen opens" 60 "$m" || return 1
    sleep 0.8
    t=$(log_size)
    xdotool mousemove 960 758 >/dev/null 2>&1
    sleep 0.25
    for ((n = 0; n < 8; ++n)); do
        wait_log "KrySelScreenCharFrame -> name page" 1 "$t" && break
        wait_log " sets out" 0 "$t" && break
        xdotool click 1 >/dev/null 2>&1
    done
    if wait_log "KrySelScreenCharFrame -> name page" 0 "$t"; then
        click_until 1040 550 "KrySelScreenCharFrame -> difficulty page" "$t" || return 1
        sleep 0.5
        click_until 1166 575 "KrySelScreenCharFrame -> the hero is created" "$t" || return 1
    fi
    wait_log " sets out" 30 "$t" || return 1
    # A new game's first level waits behind the tips screen for a key.
    for ((n = 0; n < 60; ++n)); do
        wait_log "KryDungeon -> first frame drawn" 0 "$t" && break
        if wait_log "KryTipsScreen -> the level waits for a key" 1 "$t"; then
            wait_log "KryTipsScreen -> the player goes on" 0 "$t" || key space
        fi
    done
    wait_log "KryDungeon -> first frame drawn" 120 "$t" || return 1
    # A new level takes keys once it has unfolded.
    wait_log "KryDungeonBase::CleanupUnfoldEffect() -> Scope closed" 20 "$t"
    return 0
}
# Escape, then the pause menu's "leave and save"; 0 once back in the menu.
leave_saving() {
    local m
    sleep 0.5
    m=$(log_size)
    for ((n = 0; n < 4; ++n)); do
        key Escape
        wait_log "KryGUILayer -> the in-game menu opens" 4 "$m" && break
    done
    sleep 0.8
    click_until 640 482 "KryInGameMenu -> leave and save" "$m" || return 1
    wait_log "LumMainMenu -> everything shown" 60 "$m"
}
# A played profile at $RUN: a first game left with a save, and with "two", a
# second hero (of another class) played too. Without "two" the first hero is
# of the class (KRY_DEV_CLASS) the argument names.
play_profile() {
    make_run "$RUN"
    first_start || return 1
    local class=()
    [ "${1:-}" != two ] && [ -n "${1:-}" ] && class=("KRY_DEV_CLASS=$1")
    to_menu "${class[@]}" || { echo "no menu"; return 1; }
    local m
    m=$(log_size)
    to_game || { echo "no game"; return 1; }
    set_out "$m" || { echo "no level"; return 1; }
    leave_saving || { echo "not saved"; return 1; }
    stop
    if [ "${1:-}" = two ]; then
        to_menu KRY_DEV_CLASS=1 || return 1
        m=$(log_size)
        to_game || return 1
        set_out "$m" || return 1
        leave_saving || return 1
        stop
    fi
}

# Every file of a save, with its checksum: "path sum".
sums() { (cd "$1" && find . \( -type f -o -type d \) -printf '%y %p\n' | sort | while read -r t p; do
    if [ "$t" = f ]; then echo "$p $(md5sum <"$p" | cut -c1-8)"; else echo "$p/"; fi; done | sort); }

damage() {
    local file=$1 how=$2 other=$3
    case $how in
        half) truncate -s $(($(stat -c %s "$file") / 2)) "$file" ;;
        flipped) python3 - "$file" <<'PY'
import random, sys
p = sys.argv[1]; b = bytearray(open(p, 'rb').read()); r = random.Random(62)
for _ in range(16):
    b[r.randrange(len(b))] ^= r.randrange(1, 256)
open(p, 'wb').write(b)
PY
            ;;
        zeroed) head -c "$(stat -c %s "$file")" /dev/zero >"$file.z" && mv "$file.z" "$file" ;;
        folder) rm -f "$file" && mkdir "$file" ;;
        unreadable) chmod 000 "$file" ;;
        other) cp "$other" "$file" ;;
        # An object file's format byte, else the file's leading version byte.
        newer) python3 - "$file" <<'PY'
import sys
p = sys.argv[1]; b = bytearray(open(p, 'rb').read())
i = 3 if b[:3] == b'vEk' else 0
b[i] = (b[i] + 1) % 256
open(p, 'wb').write(b)
PY
            ;;
    esac
}

BASE=$WORK/base OTHER=$WORK/other
if [ ! -f "$WORK/base.sums" ]; then
    RUN=$BASE
    play_profile two || { echo "the played save could not be made"; exit 1; }
    RUN=$OTHER
    # Another profile's hero of the class the played save has not named.
    play_profile 2 || { echo "the other profile could not be made"; exit 1; }
fi
GAME=$(find "$BASE/home/data" -type d -name 'game_kry_v2' | head -1)
GAME_REL=${GAME#"$BASE/home/"}
echo "save area: $GAME_REL"
[ -f "$WORK/base.sums" ] || sums "$GAME" >"$WORK/base.sums"
CURRENT=$(od -An -tu1 -j1 -N1 "$GAME/slot_0/kryvane.save" | tr -d ' ')
echo "current hero: slot $CURRENT"

CASES=("$@")
if [ ${#CASES[@]} = 0 ]; then
    for f in char.vek cards.dat kryvane.save level; do
        for d in half flipped zeroed folder unreadable other newer; do CASES+=("$f:$d"); done
    done
fi

for c in "${CASES[@]}"; do
    f=${c%%:*} d=${c#*:}
    RUN=$WORK/case_${f/./_}_$d
    rm -rf "$RUN"
    mkdir -p "$RUN"
    cp -a "$BASE/home" "$RUN/home"
    make_run "$RUN"
    rm -f "$RUN/home/stdout.txt"
    find "$RUN/home" -name kryvane_log.txt -delete
    g=$RUN/home/$GAME_REL
    case $f in
        kryvane.save) target=$(find "$g" -maxdepth 2 -name kryvane.save | head -1)
            other=$(find "$OTHER/home" -name kryvane.save | head -1) ;;
        # The current hero's (the last one played): its slot is the game data's second byte.
        level) target=$(find "$g/slot_$CURRENT/dung" -type f | head -1)
            other=$(find "$g" -path '*/dung/*' -type f ! -path "*/slot_$CURRENT/*" | head -1) ;;
        *) target=$g/slot_$CURRENT/$f
            other=$(find "$g" -name "$f" ! -path "*/slot_$CURRENT/*" ! -path '*_failed*' | head -1) ;;
    esac
    rel=${target#"$g/"}
    damage "$target" "$d" "$other"
    damaged=$( [ -f "$target" ] && md5sum <"$target" | cut -c1-8 || echo "-")
    USER_ID=0
    [ "$d" = unreadable ] && USER_ID=65534
    outcome="" atbox=""
    if to_menu; then
        m=$(log_size)
        to_game || outcome+=" no-loader"
        told=no
        if wait_log "the player is told of saved files not read" 3 "$m"; then told=yes; fi
        if [ $told = no ] && [ "$f" = level ]; then
            set_out "$m" >/dev/null
            wait_log "the player is told of saved files not read" 20 "$m" && told=yes
        fi
        sleep 1.5
        shot "${f/./_}-$d"
        # What the start did to the save before the player goes on.
        atbox=$(comm -23 "$WORK/base.sums" <(sums "$g") | awk '{print $1}' | grep -vxF "./$rel" | tr '\n' ' ')
        key Return
        sleep 1
        [ "$f" = level ] || set_out "$m" || outcome+=" level-not-entered"
        wait_log "KryDungeon -> first frame drawn" 5 "$m" && outcome+=" plays"
        leave_saving && outcome+=" saves" || outcome+=" no-save"
        outcome=" told=$told$outcome"
    else
        outcome=" no-menu"
    fi
    stop
    USER_ID=0
    chmod -R u+rwX "$RUN" 2>/dev/null
    aside=$(cd "$g" && find . -name "*_failed*" | sort | tr '\n' ' ')
    kept=no
    for a in $(cd "$g" && find . -name "$(basename "$target")_failed*"); do
        [ -d "$g/$a" ] && [ "$d" = folder ] && kept=yes
        [ -f "$g/$a" ] && [ "$(md5sum <"$g/$a" | cut -c1-8)" = "$damaged" ] && kept=yes
    done
    # A file of a newer version may stay where it is, unread and never written over.
    [ $kept = no ] && [ "$d" = newer ] && [ -f "$target" ] && [ "$(md5sum <"$target" | cut -c1-8)" = "$damaged" ] &&
        kept="yes, in place"
    # Paths of the first save that no longer exist (under their name or kept aside).
    gone=$(comm -23 <(awk '{print $1}' "$WORK/base.sums" | sort) <(sums "$g" | awk '{print $1}' | sort) | grep -vxF "./$rel" | tr '\n' ' ')
    box=$(grep -o "the player is told of saved files not read: .*" "$(log_file)" | head -1 | cut -c45-)
    echo "$c [$rel]:$outcome | box: ${box:-none} | kept aside unchanged: $kept ($aside) | changed before going on: ${atbox:-none} | gone: ${gone:-none}"
done
