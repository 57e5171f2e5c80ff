#!/usr/bin/env bash
# The ways to stop the game from outside all end it with status 0: closing its window
# (the window manager's close, as Alt+F4 asks for it), SIGTERM and SIGINT.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

start_x
start_wm

start_game
wait_window
press alt+F4
expect_exit 5 0

for signal in TERM INT; do
    start_game
    wait_window
    kill -s "$signal" "$GAME_PID"
    expect_exit 5 0
done
[[ ! -s $WORK/game.err ]] || fail "the game wrote to stderr"
echo "PASS"
