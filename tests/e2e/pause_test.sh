#!/usr/bin/env bash
# Pause, with a window manager: the focus moved to another window pauses the race, which
# shows dimmed with PAUSED over it while the game sleeps, and the race time after a pause
# of some seconds is the time before it. The Pause key pauses too; the key that resumes
# never reaches the game (Esc would end the race), and a click resumes as well. Paused, the
# host's keys and the modifiers alone, as a real keyboard sends them, leave it paused;
# Alt+P pauses and goes on. Minimised, the game pauses the same way.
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
clock_cells clock_paused
# Each modifier arrives alone first, then the key with it: neither goes on. The window goes
# fullscreen and back twice on the way.
for keys in Alt_L Shift_L Control_L Super_L "Alt_L Return" "Alt_L m" F11 "Alt_L m" \
    "Shift_R F11" F11; do
    # shellcheck disable=SC2086 # one key or a chord
    chord $keys
    sleep 0.4
    name=${keys// /+}
    screenshot_png "paused_after_$name"
    shows_paused || fail "$name went on"
    ((SHOT_W == 1280)) || continue # the clock's cells are where the window shows them
    clock_cells "clock_after_$name"
    differ=$(compare -metric AE "$WORK/clock_paused.png" "$WORK/clock_after_$name.png" null: 2>&1) ||
        true
    [[ $differ == 0 ]] || fail "the race clock moved on after $name"
done
[[ "$SHOT_W $SHOT_H" == "1280 960" ]] || fail "F11 left a window of ${SHOT_W}x$SHOT_H"
[[ $(grep -c '^mute = true' "$XDG_CONFIG_HOME/roadrumbler/roadrumbler.ini") == 0 ]] ||
    fail "Alt+M twice left the sound off"
xdotool mousemove --window "$(window)" 640 480 click 1
sleep 0.3
screenshot_png clicked
shows_paused && fail "still paused after a click"
expect_pixel 5 5 170 170 170 "the race goes on after the click"
# Alt+P, for keyboards without a Pause key, pauses and goes on.
chord Alt_L p
screenshot_png paused_by_alt_p
shows_paused || fail "Alt+P did not pause"
chord Alt_L p
screenshot_png resumed_by_alt_p
shows_paused && fail "still paused after Alt+P again"
expect_pixel 5 5 170 170 170 "the race goes on after Alt+P"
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
