#!/usr/bin/env bash
# Pause, with a window manager: the focus moved to another window pauses the race, which
# shows dimmed with PAUSED over it while the game sleeps, and the race time after a pause
# of some seconds is the time before it. The Pause key pauses too; the key that resumes
# never reaches the game (Esc would end the race), and a click resumes as well. Minimised,
# the game pauses the same way.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

LOGO_PID=
stop_logo() {
    [[ -z $LOGO_PID ]] || stop_process "$LOGO_PID"
    LOGO_PID=
}
trap 'stop_logo; cleanup' EXIT

# utime + stime of a process, in clock ticks.
cpu_ticks() {
    local stat
    stat=$(<"/proc/$1/stat")
    stat=${stat##*) }
    read -r -a fields <<<"$stat"
    echo $((fields[11] + fields[12]))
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

screenshot_png() {
    screenshot "$1"
    SHOT_PNG=$WORK/$1.png
}

start_x
start_wm
start_game --scale 2 # the clock's cells where clock_cells reads them
wait_window
press Return
press_times Down 6 # speed 1: no brick reaches the car for a long while
screenshot_png race
[[ "$SHOT_W $SHOT_H" == "1280 960" ]] || fail "window of ${SHOT_W}x$SHOT_H, expected 1280x960"
expect_pixel 5 5 170 170 170 "dashboard frame"

xlogo >/dev/null 2>&1 &
LOGO_PID=$!
logo=$(xdotool search --sync --class xlogo | head -n 1)
paused=0
for attempt in 1 2 3; do
    xdotool windowactivate --sync "$logo"
    sleep 0.5
    screenshot_png "paused_$attempt"
    shows_paused || fail "no PAUSED with the focus on another window"
    expect_pixel 5 5 65 65 65 "dashboard frame dimmed"
    clock_cells "before_$attempt"
    ticks=$(cpu_ticks "$GAME_PID")
    sleep 4
    idle=$(($(cpu_ticks "$GAME_PID") - ticks))
    ((idle <= 4)) || fail "paused, the game used $idle clock ticks of CPU in 4 s"
    # Back, a key to resume, and at once the Pause key: the race runs for a frame or two.
    focus
    xdotool key --delay 10 x Pause
    sleep 0.5
    screenshot_png "again_$attempt"
    shows_paused || fail "the Pause key did not pause"
    clock_cells "after_$attempt"
    # The clock has moved on by those frames, which may carry it over a whole second.
    differ=$(compare -metric AE "$WORK/before_$attempt.png" "$WORK/after_$attempt.png" null: 2>&1) ||
        true
    if [[ $differ == 0 ]]; then
        paused=1
        break
    fi
    press x
done
((paused)) || fail "the race clock moved on over every pause"
stop_logo

# Paused by the Pause key above: Esc resumes the race instead of ending it.
press Escape
screenshot_png resumed
shows_paused && fail "still paused after Esc"
expect_pixel 5 5 170 170 170 "the race goes on"
# A click resumes too.
press Pause
screenshot_png paused_by_key
shows_paused || fail "the Pause key did not pause"
xdotool mousemove --window "$(window)" 640 480 click 1
sleep 0.3
screenshot_png clicked
shows_paused && fail "still paused after a click"
expect_pixel 5 5 170 170 170 "the race goes on after the click"
# Minimised, and back: paused until a key.
id=$(window)
xdotool windowminimize --sync "$id"
sleep 0.3
xdotool windowactivate --sync "$id" 2>/dev/null # it warns while the window is iconic
sleep 0.3
screenshot_png restored
shows_paused || fail "not paused after being minimised"
press x
screenshot_png resumed_after_restore
shows_paused && fail "still paused after a key"
press Escape
press Up
press Return
expect_exit 5 0
[[ ! -s $WORK/game.err ]] || fail "the game wrote to stderr"
echo "PASS"
