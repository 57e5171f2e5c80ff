#!/usr/bin/env bash
# The command line without a display: --help and --version print on standard output and
# succeed; anything the game does not understand gives one line and the usage on standard
# error and status 2, at once and before any window, and no option writes the settings.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

# run ARGS...: the game without a display; its status in STATUS.
run() {
    STATUS=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$GAME" "$@" \
        >"$WORK/game.out" 2>"$WORK/game.err" || STATUS=$?
    ((STATUS != 124)) || fail "$*: hung"
}

run --version
((STATUS == 0)) || fail "--version: status $STATUS"
[[ $(cat "$WORK/game.out") == "roadrumbler 2.0" ]] || fail "--version printed: $(cat "$WORK/game.out")"
[[ ! -s $WORK/game.err ]] || fail "--version wrote on stderr"

run --help
((STATUS == 0)) || fail "--help: status $STATUS"
grep -q '^Usage: roadrumbler \[OPTIONS\]' "$WORK/game.out" || fail "--help shows no usage"
[[ ! -s $WORK/game.err ]] || fail "--help wrote on stderr"
usage=$(cat "$WORK/game.out")

# Each case: the arguments, then the line expected first on stderr.
cases=(
    "--bogus|roadrumbler: The following argument was not expected: --bogus"
    "--volume 101|roadrumbler: --volume: '101' is out of range 0..100"
    "--scale 13|roadrumbler: --scale: '13' is out of range 0..12"
    "--scale|roadrumbler: --scale: 1 required N missing"
    "--fullscreen --window|roadrumbler: --fullscreen and --window: choose one"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r args line <<<"$entry"
    # shellcheck disable=SC2086 # the arguments split at spaces
    run $args
    ((STATUS == 2)) || fail "$args: status $STATUS, expected 2: $(cat "$WORK/game.err")"
    [[ $(head -n 1 "$WORK/game.err") == "$line" ]] || fail "$args: said $(head -n 1 "$WORK/game.err")"
    [[ $(tail -n +3 "$WORK/game.err") == "$usage" ]] || fail "$args: no usage after the line"
    [[ ! -s $WORK/game.out ]] || fail "$args: wrote on stdout"
done

[[ ! -e $XDG_CONFIG_HOME ]] || fail "an option that does not play wrote the settings"
echo "PASS"
