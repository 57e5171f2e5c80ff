#!/usr/bin/env bash
# A race in a real window: PLAY shows the dashboard, Esc goes back to the title, and a car
# left in its lane loses the race to the dark red screen, with a hit tone for every brick.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

record_sound
start_x
start_game
wait_window

press Return
screenshot race
expect_pixel 5 5 170 170 170 "dashboard frame"
expect_pixel 320 45 0 0 0 "dashboard shadow"
# Low on the field, beside the car: no brick gets there in the race's first second.
expect_pixel 100 460 0 170 0 "field"
press Escape
screenshot title_again
expect_pixel 300 230 0 0 0 "title panel after Esc"
expect_pixel 257 245 85 255 255 "highlight box on PLAY after Esc"

# Full speed (seven steps of three presses, over before any brick can arrive), then the
# car stays in its lane until the fifth hit.
press Return
press_times Up 21
screenshot full_speed
expect_pixel 170 23 0 0 170 "SPEED gauge full"
wait_pixel 40 5 5 121 0 0
screenshot lost
expect_pixel 320 240 121 0 0 "lose screen"
# The lose screen waits four seconds before it takes a key.
sleep 4.5
press space
screenshot title_after_loss
expect_pixel 300 230 0 0 0 "title panel with the palette restored"
expect_pixel 225 240 85 255 85 "title crescent after the race"

# A busy machine may leave the first race late enough for a brick to reach the car: its
# replay says how many did.
first=$(env -u DISPLAY "$GAME" --verify "$XDG_DATA_HOME"/roadrumbler/replays/*-abandoned.replay) ||
    fail "the race left with Esc: --verify gives $first"
hits=$((5 + ${first##*hits }))
read -r seconds hz peak <<<"$(sound_summary)"
# A hit of 10 clock ticks (0.566 s) at 100 Hz for each brick, nothing else.
awk -v s="$seconds" -v n="$hits" 'BEGIN { exit !(s > n * 0.566 - 0.03 && s < n * 0.566 + 0.03) }' ||
    fail "sounded for $seconds s, expected $hits x 0.566 s"
awk -v f="$hz" 'BEGIN { exit !(f > 97 && f < 102) }' || fail "tones at $hz Hz, expected 100"
awk -v p="$peak" 'BEGIN { exit !(p > 0.28 && p <= 0.3) }' || fail "peak $peak, expected 0.3"

press Up
screenshot exit_chosen
expect_pixel 257 295 85 255 255 "highlight box on EXIT"
press Return
expect_exit 5 0
echo "PASS ($seconds s of sound at $hz Hz, peak $peak)"
