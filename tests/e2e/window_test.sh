#!/usr/bin/env bash
# The window keeps the picture whole and centred at a whole scale: as it opens, resized,
# and in fullscreen, which Alt+Enter and F11 switch on and off without either key reaching
# the game (Alt+Enter on PLAY would start a race).
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

start_x
start_wm
start_game
wait_window

expect_picture() {
    screenshot "$1"
    [[ "$SHOT_W $SHOT_H" == "$2" ]] || fail "$1: window is ${SHOT_W}x$SHOT_H, expected ${2/ /x}"
    expect_pixel 300 230 0 0 0 "$1: panel interior"
    expect_pixel 225 240 85 255 85 "$1: light-green crescent"
    expect_pixel 257 245 85 255 255 "$1: highlight box on PLAY"
}

expect_picture windowed "1280 960"
press alt+Return
sleep 0.5
expect_picture fullscreen "1920 1080"
[[ $(screen_pixel 100 540) == "0 0 0" && $(screen_pixel 1819 540) == "0 0 0" ]] ||
    fail "fullscreen: the bars beside the picture are not black"
press F11
sleep 0.5
expect_picture windowed_again "1280 960"
press F11
sleep 0.5
expect_picture fullscreen_again "1920 1080"
press F11
sleep 0.5

# Shown at scale 1 in the middle of a window too small for scale 2.
xdotool windowsize --sync "$(window)" 1000 700
sleep 0.5
expect_picture resized "1000 700"
[[ $(screen_pixel 90 350) == "0 0 0" && $(screen_pixel 500 50) == "0 0 0" ]] ||
    fail "resized: the bars around the picture are not black"
echo "PASS"
