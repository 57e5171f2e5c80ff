#!/usr/bin/env bash
# Without a sound device the game says so in one line on stderr and plays on silently,
# keeping its time: the lose screen still waits out the last hit's tone and its own four
# seconds of rests before a key, typed as soon as the screen shows, brings back the title.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
export SDL_AUDIODRIVER=nonexistent

# Screenshots with no pause until the logical pixel ($2, $3) is "$4 $5 $6", for up to $1 s.
poll_pixel() {
    local deadline=$((SECONDS + $1))
    while ((SECONDS < deadline)); do
        screenshot polled
        [[ $(pixel "$2" "$3") == "$4 $5 $6" ]] && return 0
    done
    fail "pixel ($2, $3) did not become ($4 $5 $6) within $1 s"
}

start_x
start_game
wait_window
[[ $(wc -l <"$WORK/game.err") == 1 ]] || fail "stderr is not one line"
grep -q '^roadrumbler: no sound: ..*' "$WORK/game.err" || fail "unclear message"

press Return
press_times Up 21
poll_pixel 60 40 5 121 0 0
shown=$(date +%s.%N)
press space
poll_pixel 10 300 230 0 0 0
waited=$(awk -v a="$shown" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')
# The rest of the fifth hit's tone (0.566 s, just begun) and the rests (4.12 s), less a
# screenshot's time; a loaded machine's screenshots may take longer either side, so the bounds
# only catch a wait skipped or one that has nothing to do with the rests.
awk -v s="$waited" 'BEGIN { exit !(s > 3 && s < 8) }' ||
    fail "the lose screen took a key after $waited s, expected 4.69"
screenshot title
expect_pixel 257 245 85 255 255 "highlight box on PLAY"

press Up
press Return
expect_exit 5 0
[[ $(wc -l <"$WORK/game.err") == 1 ]] || fail "the game wrote more to stderr"
echo "PASS: the lose screen waited $waited s; $(cat "$WORK/game.err")"
