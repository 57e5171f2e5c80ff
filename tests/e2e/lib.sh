# shellcheck shell=bash
# Shared helpers for the end-to-end tests: a private X server, the game in a window on it,
# key presses, screenshots and the picture's logical pixels. Source it with the game's
# path as $1; everything started here is stopped on exit.
set -euo pipefail

GAME=$(realpath "${1:?usage: bash $0 path/to/roadrumbler}")
WORK=$(mktemp -d)
XVFB_PID=
WM_PID=
GAME_PID=
SHOT=
SHOT_W=0
SHOT_H=0
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# The game keeps its settings, records, replays and screenshots in the test's own folder: the
# player's files never change a test, nor a test the player's.
export XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data XDG_PICTURES_DIR=$WORK/pictures
CONVERT=$(command -v /usr/bin/convert || command -v convert)

# Asks a process to stop, and makes it if it has not within three seconds.
stop_process() {
    local i
    kill "$1" 2>/dev/null || return 0
    for ((i = 0; i < 30; i++)); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# Stops the game, the window manager and the X server; a test may then start X afresh.
stop_x() {
    local pid
    for pid in "$GAME_PID" "$WM_PID" "$XVFB_PID"; do
        [[ -z $pid ]] || stop_process "$pid"
    done
    GAME_PID='' WM_PID='' XVFB_PID=''
    rm -f "$WORK/display"
}

cleanup() {
    stop_x
    rm -rf "$WORK"
    return 0
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [[ -s $WORK/game.err ]]; then
        echo "--- the game's stderr:" >&2
        cat "$WORK/game.err" >&2
    fi
    exit 1
}

# Starts Xvfb, with a screen of $1 (1920x1080 unless given), on a display number it picks
# itself, so tests never collide. Its key repeat waits long enough that a press delayed by
# a busy machine never repeats. It never resets when its last client goes (the probe below,
# or a tool run between two programs): a reset turns clients away while it lasts.
# shellcheck disable=SC2120 # the size is for the few tests that need another
start_x() {
    Xvfb -displayfd 3 -screen 0 "${1:-1920x1080}x24" -nolisten tcp -noreset -ardelay 2000 \
        3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local i j
    for ((i = 0; i < 100; i++)); do
        if [[ -s $WORK/display ]]; then
            DISPLAY=":$(tr -d '\n' <"$WORK/display")"
            export DISPLAY
            # Named, it may still turn clients away for a moment on a busy machine.
            for ((j = 0; j < 100; j++)); do
                xprop -root >/dev/null 2>&1 && return 0
                sleep 0.1
            done
            break
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    cat "$WORK/xvfb.log" >&2
    fail "Xvfb did not start"
}

# A window manager, for what needs one (fullscreen, a polite close), with its default
# settings whatever the user's are.
# Starts openbox and waits until it says it manages the screen, as a window manager does by
# naming its check window on the root; a busy machine may take seconds.
start_wm() {
    local i
    XDG_CONFIG_HOME=$WORK openbox >"$WORK/wm.log" 2>&1 &
    WM_PID=$!
    for ((i = 0; i < 200; i++)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    fail "openbox did not start: $(cat "$WORK/wm.log")"
}

# Starts the game, with the options given. Under job control (set -m) a background job keeps
# SIGINT, as it would from a terminal; otherwise bash starts it with SIGINT ignored.
start_game() {
    set -m
    "$GAME" "$@" </dev/null >"$WORK/game.out" 2>"$WORK/game.err" &
    GAME_PID=$!
    set +m
}

# The game's window. SDL may swap its X window for a new one, so look it up before each use.
window() {
    local id
    for id in $(xdotool search --onlyvisible --name '^ROADRUMBLER$' 2>/dev/null); do
        # search ignores case: insist on the exact title.
        if [[ $(xdotool getwindowname "$id") == ROADRUMBLER ]]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# Waits for the game's window, and with a window manager running for up to five seconds more
# until it has framed it (its frame's extents set), so that the manager's keys reach it; then
# gives it the keyboard.
wait_window() {
    local i id framing=50
    for ((i = 0; i < 100; i++)); do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its window showed"
        if id=$(window); then
            while [[ -n $WM_PID ]] && ((framing-- > 0)) &&
                ! xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q =; do
                sleep 0.1
            done
            sleep 0.5
            focus
            return 0
        fi
        sleep 0.1
    done
    fail "no window titled ROADRUMBLER"
}

focus() {
    local id
    id=$(window) || fail "the window is gone"
    xdotool windowfocus --sync "$id"
}

# Presses one key (an X keysym name such as Up or Return), held long enough for a frame.
press() {
    focus
    xdotool keydown "$1" sleep 0.05 keyup "$1" 2>"$WORK/xdotool.err"
    # xdotool skips an unknown key name and still succeeds.
    [[ ! -s $WORK/xdotool.err ]] || fail "xdotool: $(cat "$WORK/xdotool.err")"
    sleep 0.15
}

# Presses one key $2 times in quick succession, from a single xdotool so that the
# presses keep their pace on a busy machine.
press_times() {
    focus
    local args=() i
    for ((i = 0; i < $2; i++)); do args+=(keydown "$1" sleep 0.04 keyup "$1" sleep 0.04); done
    xdotool "${args[@]}" 2>"$WORK/xdotool.err"
    [[ ! -s $WORK/xdotool.err ]] || fail "xdotool: $(cat "$WORK/xdotool.err")"
    sleep 0.15
}

# Screenshots the window into $WORK/NAME.png (copied to $E2E_SHOTS when that is set) and
# makes it the picture that pixel and expect_pixel read.
screenshot() {
    local name=$1 id
    id=$(window) || fail "the window is gone"
    xwd -silent -id "$id" >"$WORK/$name.xwd"
    "$CONVERT" "$WORK/$name.xwd" "$WORK/$name.png"
    "$CONVERT" "$WORK/$name.xwd" -depth 8 "rgb:$WORK/$name.rgb"
    read -r SHOT_W SHOT_H <<<"$(identify -format '%w %h' "$WORK/$name.png")"
    SHOT=$WORK/$name.rgb
    if [[ -n ${E2E_SHOTS:-} ]]; then
        mkdir -p "$E2E_SHOTS"
        cp "$WORK/$name.png" "$E2E_SHOTS/$(basename "$0" .sh)-$name.png"
    fi
}

# "R G B" of the logical pixel (x, y): the window's pixel at its centre in the picture, which
# fills the largest 4:3 rectangle that fits, centred.
pixel() {
    local h w
    h=$((SHOT_H < SHOT_W * 3 / 4 ? SHOT_H : SHOT_W * 3 / 4))
    w=$((SHOT_W < h * 4 / 3 ? SHOT_W : h * 4 / 3))
    ((w >= 640)) || fail "window of ${SHOT_W}x$SHOT_H is smaller than the picture"
    screen_pixel $(((SHOT_W - w) / 2 + (2 * $1 + 1) * w / 1280)) \
        $(((SHOT_H - h) / 2 + (2 * $2 + 1) * h / 960))
}

# "R G B" of the window's own pixel (x, y) in the last screenshot.
screen_pixel() {
    od -An -tu1 -v -j $((($2 * SHOT_W + $1) * 3)) -N3 "$SHOT" | xargs
}

# expect_pixel X Y R G B WHAT: the logical pixel (X, Y) of the last screenshot has that colour.
expect_pixel() {
    local got
    got=$(pixel "$1" "$2")
    [[ $got == "$3 $4 $5" ]] || fail "$6: pixel ($1, $2) is ($got), expected ($3 $4 $5)"
}

# Waits up to $1 seconds for the game to end; its exit status goes to EXIT_STATUS. The
# deadline only guards against a hang: make it generous, and measure speed with seconds_since.
wait_exit() {
    local i
    for ((i = 0; i < $1 * 50; i++)); do
        if ! kill -0 "$GAME_PID" 2>/dev/null; then
            EXIT_STATUS=0
            wait "$GAME_PID" || EXIT_STATUS=$?
            GAME_PID=
            return 0
        fi
        sleep 0.02
    done
    fail "the game is still running after $1 s"
}

# The seconds since $1, a time taken from EPOCHREALTIME, to two places.
seconds_since() {
    awk -v from="$1" -v now="$EPOCHREALTIME" 'BEGIN { printf "%.2f\n", now - from }'
}

expect_exit() {
    wait_exit "$1"
    [[ $EXIT_STATUS == "$2" ]] || fail "exit status $EXIT_STATUS, expected $2"
}

# Plays the game's sound into $WORK/sound.f32 (48 kHz mono floats) instead of a device.
record_sound() {
    export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$WORK/sound.f32
}

# "SECONDS HZ PEAK" of what was recorded: the time spent sounding (tones back to back
# count as one), their mean pitch from the rising zero crossings, and the loudest sample.
sound_summary() {
    od -An -v -tf4 -w4 "$SDL_DISKAUDIOFILE" | awk -v rate=48000 '
        {
            i = NR - 1; x = $1 + 0
            if (x != 0) {
                # Two milliseconds of silence end a tone; a note never has more than a
                # sample or two of zeros.
                if (!on || i - last > rate / 500) {
                    if (on) sounding += last - start + 1
                    start = i; on = 1
                } else if (p <= 0 && x > 0) edges++
                last = i
                if (x > peak) peak = x
            }
            p = x
        }
        END {
            if (on) sounding += last - start + 1
            if (sounding == 0) { print 0, 0, 0; exit }
            printf "%.3f %.1f %.3f\n", sounding / rate, edges * rate / sounding, peak
        }'
}

# Waits up to $1 seconds for the logical pixel ($2, $3) to become "$4 $5 $6".
wait_pixel() {
    local deadline=$((SECONDS + $1))
    while ((SECONDS < deadline)); do
        screenshot waiting
        [[ $(pixel "$2" "$3") == "$4 $5 $6" ]] && return 0
        sleep 0.3
    done
    fail "pixel ($2, $3) did not become ($4 $5 $6) within $1 s: it is ($(pixel "$2" "$3"))"
}

# Presses the keys given together, as a real keyboard sends them: each down in turn, a frame
# apart, then each up in the reverse order.
chord() {
    focus
    local args=() i
    for ((i = 1; i <= $#; i++)); do args+=(keydown "${!i}" sleep 0.05); done
    for ((i = $#; i >= 1; i--)); do args+=(keyup "${!i}" sleep 0.05); done
    xdotool "${args[@]}" 2>"$WORK/xdotool.err"
    [[ ! -s $WORK/xdotool.err ]] || fail "xdotool: $(cat "$WORK/xdotool.err")"
    sleep 0.15
}

screenshot_png() {
    screenshot "$1"
    SHOT_PNG=$WORK/$1.png
}

# Whether the last screenshot shows PAUSED: white, which the dimmed picture never has,
# across the middle of the picture.
shows_paused() {
    local white
    white=$("$CONVERT" "$SHOT_PNG" -crop "$((SHOT_W / 2))x$((SHOT_H / 8))+$((SHOT_W / 4))+$((SHOT_H * 7 / 16))" \
        -fill black +opaque white -fill white -opaque white -format '%[fx:mean]' info:)
    awk -v w="$white" 'BEGIN { exit !(w > 0.05) }'
}

# The race clock's minutes and whole seconds ("###:##", text row 2 from column 50) of the
# last screenshot, as a picture of their own.
clock_cells() {
    "$CONVERT" "$SHOT_PNG" -crop "96x32+784+32" +repage "$WORK/$1.png"
}

# Wins a race from the title screen: the pilot (race_pilot.py beside this file) reads the
# window and drives the car, and a race it loses is followed by another, two at most. Sets
# WON to the pilot's words for the race won ("0:58.38 ...").
# shellcheck disable=SC2034 # WON is read by the test that calls it
win_race() {
    local attempt result status
    WON=
    for attempt in 1 2; do
        press Return
        focus
        set +e
        result=$(python3 "${BASH_SOURCE[0]%/*}/race_pilot.py" "$(window)")
        status=$?
        set -e
        if ((status == 0)); then
            WON=${result#won }
            return 0
        fi
        ((status == 3)) || fail "the pilot: $result (status $status)"
        echo "race $attempt lost; another"
        sleep 4.5 # the lose screen takes a key once its silence is over
        press space
    done
    fail "no race won in two"
}
