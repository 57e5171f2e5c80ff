#!/usr/bin/env bash
# Without a display the game says why in one line on stderr and fails at once.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

status=0
started=$SECONDS
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$GAME" >"$WORK/game.out" \
    2>"$WORK/game.err" || status=$?
((status != 124)) || fail "the game hung without a display"
((SECONDS - started <= 2)) || fail "the game took $((SECONDS - started)) s to give up"
((status != 0)) || fail "the game succeeded without a display"
[[ $(wc -l <"$WORK/game.err") == 1 ]] || fail "stderr is not one line"
grep -q '^roadrumbler: cannot open a window: ..*' "$WORK/game.err" || fail "unclear message"
echo "PASS: $(cat "$WORK/game.err")"
