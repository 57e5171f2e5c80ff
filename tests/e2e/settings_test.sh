#!/usr/bin/env bash
# The settings file with the real game: a first run writes it at exit; a damaged one or one
# that cannot be read gives one line on stderr and the game plays on the defaults; and a game
# killed while it writes, again and again, leaves a whole file that the next run reads.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

INI=$XDG_CONFIG_HOME/roadrumbler/roadrumbler.ini

# Plays until the window shows, then stops the game as a session's end would.
play_and_stop() {
    start_game
    wait_window
    kill -TERM "$GAME_PID"
    expect_exit 5 0
}

# is_whole: the file is all the lines the game writes, each with a value the game accepts.
is_whole() {
    grep -v '^;' "$INI" | paste -sd ' ' |
        grep -Eqx 'fullscreen = (true|false) scale = ([0-9]|1[0-2]) volume = ([0-9]|[1-9][0-9]|100) mute = (true|false)'
}

start_x
start_wm

# A first run: no file, no complaint, and the defaults written at exit in a private folder.
play_and_stop
[[ ! -s $WORK/game.err ]] || fail "a first run complained"
[[ -f $INI ]] || fail "no settings file after a run"
is_whole || fail "the first file is not whole: $(cat "$INI")"
grep -qx 'volume = 100' "$INI" || fail "the first file is not the defaults"
[[ $(stat -c %a "$XDG_CONFIG_HOME") == 700 ]] || fail "the configuration folder is not private"
first=$(cat "$INI")

# A damaged file: one line, the game plays, and the file is replaced by the defaults.
printf 'volume = loud\n' >"$INI"
play_and_stop
[[ $(wc -l <"$WORK/game.err") == 1 ]] || fail "a damaged file gave: $(cat "$WORK/game.err")"
grep -q "^roadrumbler: $INI is damaged (volume: 'loud' .*default settings" "$WORK/game.err" ||
    fail "unclear complaint: $(cat "$WORK/game.err")"
[[ $(cat "$INI") == "$first" ]] || fail "the damaged file was not replaced: $(cat "$INI")"

# A file that cannot be read (a folder in its place, which stops root too): one line, the
# game plays, and the folder is left as it is.
rm "$INI"
mkdir -p "$INI/kept"
play_and_stop
[[ $(wc -l <"$WORK/game.err") == 1 ]] || fail "an unreadable file gave: $(cat "$WORK/game.err")"
grep -q "^roadrumbler: cannot read $INI (.*default settings" "$WORK/game.err" ||
    fail "unclear complaint: $(cat "$WORK/game.err")"
[[ -d $INI/kept ]] || fail "the unreadable file was replaced"
rm -r "$INI"
printf '%s\n' "$first" >"$INI"

# Killed while fullscreen goes on and off as fast as keys come, each change written: after
# each kill the file is whole, the old one or a new one.
for delay in 0.3 0.7 1.1 0.5 0.9; do
    start_game
    wait_window
    presses=()
    for ((i = 0; i < 60; i++)); do presses+=(F11); done
    xdotool key --delay 15 "${presses[@]}" 2>/dev/null &
    keys=$!
    sleep "$delay"
    kill -KILL "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=
    wait "$keys" 2>/dev/null || true
    [[ -f $INI ]] || fail "no settings file after a kill"
    is_whole || fail "a kill after $delay s left: $(cat "$INI")"
done

# And the next run reads it without a word.
play_and_stop
[[ ! -s $WORK/game.err ]] || fail "the file left by the kills: $(cat "$WORK/game.err")"
echo "PASS"
