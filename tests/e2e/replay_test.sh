#!/usr/bin/env bash
# Replays from the real game: a race given up and a race lost in the window each leave a
# replay that --verify passes with no display, and --replay shows the lost one in the window
# with its five hit tones and ends by itself after the lose screen, the player's keys doing
# nothing; Esc ends it early.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

replays=$XDG_DATA_HOME/roadrumbler/replays

start_x
start_game
wait_window
press Return
press Right
sleep 1
press Escape
screenshot title_again
expect_pixel 300 230 0 0 0 "title panel after Esc"
# Full speed, then the car stays in its lane until the fifth hit.
press Return
press_times Up 21
wait_pixel 40 5 5 121 0 0
sleep 4.5
press space
press Up
press Return
expect_exit 5 0

mapfile -t files < <(cd "$replays" && ls)
[[ ${#files[@]} == 2 && ${files[0]} == *-abandoned.replay && ${files[1]} == *-lost.replay ]] ||
    fail "the replays kept are: ${files[*]}"
lost=$replays/${files[1]}
status=0
line=$(env -u DISPLAY "$GAME" --verify "$replays/${files[0]}") || status=$?
[[ $status == 0 && $line == "abandoned, speed 3, hits "[01] ]] || fail "--verify gives $status: $line"
line=$(env -u DISPLAY "$GAME" --verify "$lost") || status=$?
[[ $status == 0 && $line == "lost, speed 10, hits 5" ]] || fail "--verify gives $status: $line"

record_sound
start_game --replay "$lost"
wait_window
screenshot replaying
expect_pixel 5 5 170 170 170 "dashboard frame"
press Left
press Up
wait_pixel 20 5 5 121 0 0
expect_exit 15 0
read -r seconds _ _ <<<"$(sound_summary)"
awk -v s="$seconds" 'BEGIN { exit !(s > 2.80 && s < 2.86) }' ||
    fail "the replay sounded for $seconds s, expected 5 x 0.566 s"

start_game --replay "$lost"
wait_window
sleep 0.5
press Escape
expect_exit 5 0
echo "PASS (the lost race replayed with $seconds s of hit tones)"
