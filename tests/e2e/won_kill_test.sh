#!/usr/bin/env bash
# A race won in a real window is kept the moment it is won: the game killed with SIGKILL on
# its win screen, during the tune, leaves the race's record and the replay it names, which
# verifies to the same race. A pilot reads the window and drives the car (race_pilot.py);
# a race it loses is followed by another.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

start_x
start_game
wait_window

win_race
won=$WON

# A second into the win screen, its tune still playing.
sleep 1
screenshot win
expect_pixel 175 75 255 255 255 "the flag's white on the win screen"
expect_pixel 95 440 170 170 170 "the pole on the hill"
killed=$EPOCHREALTIME
kill -KILL "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true
GAME_PID=

data=$XDG_DATA_HOME/roadrumbler
[[ -f $data/records.tsv ]] || fail "no records file after the kill"
mapfile -t lines < <(tail -n +2 "$data/records.tsv")
((${#lines[@]} == 1)) || fail "records: ${lines[*]}"
IFS=$'\t' read -r time date speed hits name <<<"${lines[0]}"
[[ -n $name && -f $data/replays/$name ]] || fail "the record names no replay there: ${lines[0]}"
verified=$(env -u DISPLAY "$GAME" --verify "$data/replays/$name") ||
    fail "--verify $name: $verified"
[[ $verified == "won $time, speed $speed, hits $hits" ]] ||
    fail "--verify gives \"$verified\" for the record $time $speed $hits"
[[ ! -s $WORK/game.err ]] || fail "the game complained: $(cat "$WORK/game.err")"

# The replay first, then the record, both before the pilot saw the win screen.
replay_at=$(stat -c %.9Y "$data/replays/$name")
record_at=$(stat -c %.9Y "$data/records.tsv")
awk -v r="$replay_at" -v c="$record_at" -v w="$won" 'BEGIN { exit !(r <= c && c <= w) }' ||
    fail "replay written at $replay_at, record at $record_at, the win screen seen at $won"
echo "PASS (won $time on $date; replay, then record $(awk -v r="$replay_at" -v c="$record_at" \
    'BEGIN { printf "%.1f ms", (c - r) * 1000 }') later, $(awk -v c="$record_at" -v w="$won" \
    'BEGIN { printf "%.0f ms", (w - c) * 1000 }') before the pilot saw the win screen;" \
    "killed $(awk -v k="$killed" -v w="$won" 'BEGIN { printf "%.1f s", k - w }') into it)"
