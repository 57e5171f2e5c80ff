#!/usr/bin/env bash
# A key held down for a minute on the title: X repeats it some fifteen hundred times, the
# menu follows, and nothing piles up. Once it is let go the highlight stays where it
# is, on one line, and the menu still takes Up and Enter to EXIT.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

# The menu line (0 PLAY .. 3 EXIT) the highlight box is on; fails unless on exactly one.
highlighted() {
    local line on=()
    for line in 0 1 2 3; do
        [[ $(pixel 257 $((245 + 16 * line))) == "85 255 255" ]] && on+=("$line")
    done
    ((${#on[@]} == 1)) || fail "highlight box on lines (${on[*]}), expected on one"
    echo "${on[0]}"
}

start_x
start_game
wait_window
focus
xdotool keydown Down
sleep 60
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while Down was held"
focus
xdotool keyup Down
sleep 0.5
screenshot released
line=$(highlighted)
sleep 1
screenshot a_second_later
[[ $(highlighted) == "$line" ]] || fail "the highlight moved on after Down was let go"
expect_pixel 300 230 0 0 0 "title panel"

# Up from line n reaches EXIT (line 3) after n + 1 presses, round the wrap.
for ((i = 0; i <= line; i++)); do press Up; done
screenshot exit_chosen
expect_pixel 257 295 85 255 255 "highlight box on EXIT"
press Return
expect_exit 5 0
[[ ! -s $WORK/game.err ]] || fail "the game wrote to stderr"
echo "PASS (let go on line $line)"
