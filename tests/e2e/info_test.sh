#!/usr/bin/env bash
# INSTRUCTIONS and ABOUT in a real window: each shows its page on its own background
# colour, and any key brings back the title with the default palette.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

start_x
start_game
wait_window

# page KEYS... BACKGROUND: choose a menu line, check the page's background, leave it.
page() {
    local name=$1 r=$2 g=$3 b=$4
    shift 4
    local key
    for key in "$@"; do press "$key"; done
    screenshot "$name"
    expect_pixel 0 0 "$r" "$g" "$b" "$name background"
    expect_pixel 639 479 "$r" "$g" "$b" "$name background"
    press x
    screenshot "after_$name"
    expect_pixel 300 230 0 0 0 "title panel, default palette, after $name"
    expect_pixel 257 245 85 255 255 "highlight box on PLAY after $name"
}

page instructions 97 44 154 Down Return
page about 97 138 20 Down Down Return

press Up
press Return
expect_exit 5 0
echo "PASS"
