#!/usr/bin/env bash
# The settings file with the real game: a first run writes it at exit, every setting in it;
# a line the game does not understand is named on stderr and kept, while the others apply;
# a byte-order mark and CRLF line ends are taken without a word; a file that cannot be read,
# or is no settings file, gives one line and is left untouched; and a game killed while it
# writes, again and again, leaves a whole file that the next run reads, and the files it was
# writing are cleared away.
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
    grep -v '^;' "$INI" | grep -v '^$' | paste -sd ' ' |
        grep -Eqx 'fullscreen = (true|false) scale = ([0-9]|1[0-2]) integer-scale = (true|false) volume = ([0-9]|[1-9][0-9]|100) mute = (true|false) autopause = (true|false) window = [0-9]+x[0-9]+ at -?[0-9]+,-?[0-9]+ on .+'
}

# The width of the game's window.
window_width() {
    xwininfo -id "$(window)" | awk '/^ *Width/ { print $NF }'
}

start_x
start_wm

# A first run: no file, no complaint, and every setting written at exit in a private folder.
play_and_stop
[[ ! -s $WORK/game.err ]] || fail "a first run complained"
[[ -f $INI ]] || fail "no settings file after a run"
is_whole || fail "the first file is not whole: $(cat "$INI")"
grep -qx 'volume = 100' "$INI" || fail "the first file is not the defaults"
[[ $(stat -c %a "$XDG_CONFIG_HOME") == 700 ]] || fail "the configuration folder is not private"
first=$(cat "$INI")

# Lines the game does not understand: each named in one line, and kept; the line that it
# understands applies (fullscreen, which shows), and the window's place joins them at exit.
printf '[roadrumbler]\nscale = 99\nfullscreen = true\nvolume = loud\n' >"$INI"
cp "$INI" "$WORK/hand_written.ini"
start_game
wait_window
[[ $(window_width) == 1920 ]] || fail "fullscreen = true beside bad lines did not apply"
kill -TERM "$GAME_PID"
expect_exit 5 0
[[ $(cat "$WORK/game.err") == "roadrumbler.ini line 1: [roadrumbler]: the file has no sections, ignored
roadrumbler.ini line 2: scale = 99 is out of range 0..12, ignored
roadrumbler.ini line 4: volume = loud is not a whole number, ignored" ]] ||
    fail "bad lines gave: $(cat "$WORK/game.err")"
[[ $(head -n 4 "$INI") == "$(cat "$WORK/hand_written.ini")" ]] || fail "the player's lines were not kept: $(cat "$INI")"
grep -q '^window = ' "$INI" || fail "the window's place was not kept: $(cat "$INI")"

# A byte-order mark and CRLF line ends: taken without a word.
printf '\xef\xbb\xbffullscreen = true\r\nmute = true\r\n' >"$INI"
start_game
wait_window
[[ $(window_width) == 1920 ]] || fail "fullscreen = true after a byte-order mark did not apply"
kill -TERM "$GAME_PID"
expect_exit 5 0
[[ ! -s $WORK/game.err ]] || fail "a byte-order mark and CRLF gave: $(cat "$WORK/game.err")"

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

# No settings file at all: a link to the player's long notes, and a picture. One line, and
# the file stays as it was although the player changes a setting.
head -c 110000 /dev/zero | tr '\0' 'n' | fold -w 70 >"$WORK/notes.txt"
"$CONVERT" -size 8x8 xc:red "$WORK/picture.png"
for other in notes.txt picture.png; do
    cp "$WORK/$other" "$WORK/$other.before"
    ln -sf "$WORK/$other" "$INI"
    start_game
    wait_window
    press F11
    sleep 0.3
    kill -TERM "$GAME_PID"
    expect_exit 5 0
    [[ $(wc -l <"$WORK/game.err") == 1 ]] || fail "$other as the settings gave: $(cat "$WORK/game.err")"
    grep -q "^roadrumbler: $INI is not a settings file (.*not saved this run$" "$WORK/game.err" ||
        fail "unclear complaint: $(cat "$WORK/game.err")"
    cmp -s "$WORK/$other" "$WORK/$other.before" || fail "$other was changed"
    [[ -L $INI ]] || fail "the link to $other was replaced"
    rm "$INI"
done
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

# And the next run reads it without a word, and clears away what writes cut short left
# (here one surely, as a kill in the middle of a write would).
printf 'fullscreen = tr' >"$INI.Ab12Cd"
touch -d '1 minute ago' "$INI.Ab12Cd"
sleep 2
play_and_stop
[[ ! -s $WORK/game.err ]] || fail "the file left by the kills: $(cat "$WORK/game.err")"
left=$(find "$XDG_CONFIG_HOME/roadrumbler" -name 'roadrumbler.ini.*')
[[ -z $left ]] || fail "unfinished writes stayed: $left"
echo "PASS"
