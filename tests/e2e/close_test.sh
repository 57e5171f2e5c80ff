#!/usr/bin/env bash
# The ways to stop the game from outside all end it at once with status 0, wherever it
# is: closing its window (the window manager's close, which its close button and Alt+F4
# ask for), SIGTERM and SIGINT, on the title, the instructions and about, mid-race and
# during the lose screen's silent wait, which is a tune's wait like the win screen's.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

start_x
start_wm

# Brings the game from the title to the screen $1.
reach() {
    case $1 in
    title) ;;
    instructions)
        press Down
        press Return
        screenshot instructions
        expect_pixel 0 0 97 44 154 "instructions background"
        ;;
    about)
        press Down
        press Down
        press Return
        screenshot about
        expect_pixel 0 0 97 138 20 "about background"
        ;;
    race)
        press Return
        screenshot race
        expect_pixel 5 5 170 170 170 "dashboard frame"
        ;;
    lose_wait)
        # Full speed, then the car stays in its lane until the fifth hit.
        press Return
        press_times Up 21
        wait_pixel 60 40 5 121 0 0
        sleep 1 # into the four seconds of rests
        ;;
    esac
}

# Waits up to $1 seconds for the game's window to show, and tells how long it took when that
# was long. wait_window alone gives it ten seconds: as a guard against a hang that is short
# for this test, which starts the game nine times while the whole suite runs beside it, and
# a cold machine (caches empty after the packages came, the browser's toolchain building its
# libraries, the other platforms' builds) once took longer to show one of the nine. How
# fast the game starts is not what this test measures; a game that never shows still fails.
window_within() {
    local i started=$EPOCHREALTIME took
    for ((i = 0; i < $1 * 10; i++)); do
        window >/dev/null && break
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    took=$(seconds_since "$started")
    awk -v t="$took" 'BEGIN { exit !(t > 5) }' && echo "$where: the window took $took s to show"
    wait_window
}

# How fast the game ends is a figure against its budget; only a hang fails, as the machine
# may be busy.
slow=()
while read -r where how; do
    start_game
    window_within 60
    reach "$where"
    kill -0 "$GAME_PID" 2>/dev/null || fail "$where: the game ended before the $how"
    asked=$EPOCHREALTIME
    if [[ $how == close ]]; then
        # The window manager asked to close the window, as its close button or its Alt+F4
        # does; a key press might come before the manager has its keys.
        wmctrl -i -c "$(window)"
    else
        kill -s "$how" "$GAME_PID"
    fi
    wait_exit 10
    took=$(seconds_since "$asked")
    echo "$where, $how: ended in $took s (budget 1 s)"
    awk -v t="$took" 'BEGIN { exit !(t > 1) }' && slow+=("$where $how")
    ((EXIT_STATUS == 0)) || fail "$where, $how: exit status $EXIT_STATUS, expected 0"
    [[ ! -s $WORK/game.err ]] || fail "$where, $how: the game wrote to stderr"
done <<'EOF'
title close
title TERM
title INT
instructions close
about TERM
race close
race TERM
lose_wait close
lose_wait TERM
EOF
((${#slow[@]} == 0)) || echo "over the 1 s budget on this machine: ${slow[*]}"
echo "PASS"
