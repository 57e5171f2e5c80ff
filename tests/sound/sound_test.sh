#!/usr/bin/env bash
# The speaker as a player hears it: play_sounds plays the hit tone, the win tune and the
# lose screen's rests through the desktop host in a window under Xvfb, SDL's disk audio
# driver records them, and measure_sound.py checks the recording. The host's own clock
# must have waited as long as the tunes last.
#   bash sound_test.sh path/to/play_sounds
# shellcheck source-path=SCRIPTDIR source=../e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh"

record_sound
start_x
"$GAME" >"$WORK/game.out" 2>"$WORK/game.err" || fail "play_sounds failed"
cat "$WORK/game.out"
python3 "$(dirname "$0")/measure_sound.py" "$SDL_DISKAUDIOFILE" || fail "the recording is wrong"

# within SECONDS EXPECTED WHAT: the host waited EXPECTED s, or up to two frames more.
within() {
    awk -v s="$1" -v e="$2" 'BEGIN { exit !(s >= e - 0.005 && s <= e + 0.040) }' ||
        fail "$3 took $1 s on the host's clock, expected $2"
}
within "$(awk '/^hit tone and win tune/ { print $(NF - 1) }' "$WORK/game.out")" 6.540 \
    "the hit tone and the win tune"
within "$(awk '/^lose rests/ { print $(NF - 1) }' "$WORK/game.out")" 4.119 "the lose rests"
[[ ! -s $WORK/game.err ]] || fail "play_sounds wrote to stderr"
echo "PASS"
