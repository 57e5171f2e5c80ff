#!/usr/bin/env bash
# Alt+M mutes and unmutes the sound without reaching the game (any key would end the
# instructions page): a race lost while muted is silent, the next one has its five hits.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

record_sound
start_x
start_game
wait_window

# Loses a race at full speed, and is back on the title.
lose_race() {
    press Return
    press_times Up 21
    wait_pixel 40 5 5 121 0 0
    sleep 4.5
    press space
    wait_pixel 10 257 245 85 255 255
}

press Down
press Return
screenshot instructions
expect_pixel 0 0 97 44 154 "instructions background"
press alt+m
screenshot still_instructions
expect_pixel 0 0 97 44 154 "the instructions after Alt+M"
press x
wait_pixel 10 257 245 85 255 255

lose_race
read -r seconds _ <<<"$(sound_summary)"
[[ $seconds == 0 ]] || fail "muted, the race sounded for $seconds s"
press alt+m
lose_race
read -r seconds hz _ <<<"$(sound_summary)"
awk -v s="$seconds" 'BEGIN { exit !(s > 2.80 && s < 2.86) }' ||
    fail "unmuted, the race sounded for $seconds s, expected 5 x 0.566 s"
press Up
press Return
expect_exit 5 0
echo "PASS ($seconds s of sound at $hz Hz)"
