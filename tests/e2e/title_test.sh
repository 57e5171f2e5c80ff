#!/usr/bin/env bash
# The title screen in a real window: its picture, then Up (onto EXIT) and Enter end the game.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

start_x
start_game
wait_window
screenshot title
expect_pixel 300 230 0 0 0 "panel interior"
expect_pixel 225 240 85 255 85 "light-green crescent"
expect_pixel 255 260 0 0 170 "menu frame"
expect_pixel 257 245 85 255 255 "highlight box on PLAY"
expect_pixel 451 256 85 85 255 "first star"

press Up
screenshot exit_chosen
expect_pixel 257 245 0 0 0 "highlight box gone from PLAY"
expect_pixel 257 295 85 255 255 "highlight box on EXIT"
press Return
expect_exit 5 0
[[ ! -s $WORK/game.err ]] || fail "the game wrote to stderr"
echo "PASS"
