#!/usr/bin/env bash
# Signals and the host's notices, in a real window. Ctrl+Z (SIGTSTP) pauses the race before
# the process stops, so the seconds it stands stopped never reach the race clock, and it is
# still paused once continued; a hang-up (SIGHUP) quits as a closed window does. F12 saves
# the picture as the game drew it, 640x480, under $XDG_PICTURES_DIR/roadrumbler/, and says so
# over the picture's foot; one that cannot be saved is said there and on stderr.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

# The process's state letter: T when stopped.
state() {
    local stat
    stat=$(<"/proc/$1/stat")
    stat=${stat##*) }
    echo "${stat%% *}"
}

# Whether the last screenshot shows a notice: the band at the picture's foot black, with
# white text on it, where the menu has neither.
shows_notice() {
    local white
    white=$("$CONVERT" "$SHOT_PNG" -crop "$((SHOT_W - 40))x20+20+$((SHOT_H - 30))" \
        -fill black +opaque white -fill white -opaque white -format '%[fx:mean]' info:)
    awk -v w="$white" 'BEGIN { exit !(w > 0.02) }'
}

start_x
start_game
wait_window

# The menu stands still: the saved picture is the window's, sampled back to 640x480.
screenshot_png menu
shows_notice && fail "a notice before any was given"
press F12
screenshot_png saved
shows_notice || fail "no notice after F12"
mapfile -t saved < <(find "$XDG_PICTURES_DIR/roadrumbler" -name 'roadrumbler-*.png')
((${#saved[@]} == 1)) || fail "F12 saved ${#saved[@]} pictures, expected 1"
[[ $(identify -format '%w %h' "${saved[0]}") == "640 480" ]] || fail "the screenshot is not 640x480"
"$CONVERT" "$WORK/menu.png" -sample 640x480 "$WORK/menu_640.png"
differ=$(compare -metric AE "${saved[0]}" "$WORK/menu_640.png" null: 2>&1) || true
[[ $differ == 0 ]] || fail "the screenshot differs from the picture in $differ pixels"
grep -q "screenshot saved: ${saved[0]}" "$WORK/game.err" || fail "the saved file is not named"
# The notice goes after a few seconds.
sleep 5.5
screenshot_png later
shows_notice && fail "the notice is still there"

# The folder's place taken by a file: the player is told on the window and on stderr.
rm -rf "$XDG_PICTURES_DIR/roadrumbler"
echo "a file" >"$XDG_PICTURES_DIR/roadrumbler"
press F12
screenshot_png not_saved
shows_notice || fail "no notice for a screenshot that cannot be saved"
grep -q "the screenshot is not saved" "$WORK/game.err" || fail "stderr does not say why"

# A race at speed 1, where no brick reaches the car for a long while.
press Return
press_times Down 6
stopped=0
for attempt in 1 2 3; do
    screenshot_png "before_$attempt"
    clock_cells "clock_before_$attempt"
    kill -TSTP "$GAME_PID"
    for ((i = 0; i < 30; i++)); do
        [[ $(state "$GAME_PID") == T ]] && break
        sleep 0.1
    done
    [[ $(state "$GAME_PID") == T ]] || fail "SIGTSTP did not stop the game"
    sleep 3
    kill -CONT "$GAME_PID"
    sleep 0.5
    [[ $(state "$GAME_PID") != T ]] || fail "SIGCONT did not continue the game"
    screenshot_png "continued_$attempt"
    shows_paused || fail "not paused once continued"
    clock_cells "clock_after_$attempt"
    # The race ran on for the frames between the screenshot and the signal, which may carry
    # the clock over a whole second. Paused, its digits are dimmed: compare their shapes.
    for cells in before after; do
        "$CONVERT" "$WORK/clock_${cells}_$attempt.png" -fill white +opaque black \
            "$WORK/shape_${cells}_$attempt.png"
    done
    differ=$(compare -metric AE "$WORK/shape_before_$attempt.png" \
        "$WORK/shape_after_$attempt.png" null: 2>&1) || true
    press x
    if [[ $differ == 0 ]]; then
        stopped=1
        break
    fi
done
((stopped)) || fail "the race clock counted the time stopped"
screenshot_png going_on
shows_paused && fail "still paused after a key"

kill -HUP "$GAME_PID"
expect_exit 5 0
echo "PASS"
