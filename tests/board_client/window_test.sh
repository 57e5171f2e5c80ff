#!/usr/bin/env bash
# The desktop as the board's client in a real window, against a real board: a race won by the
# pilot (race_pilot.py) while the board's front is stopped waits in the outbox, said over the
# picture; at the next start, with the board back, it is sent and its rank shows; the start
# after sends nothing. A board that takes the connection and never answers holds the exit
# for at most its 2 s, and the race stays in the outbox.
#   window_test.sh GAME BOARD
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
e2e=$here/../e2e
# shellcheck source-path=SCRIPTDIR source=../e2e/lib.sh
source "$e2e/lib.sh" "$1"
# shellcheck source-path=SCRIPTDIR source=board_lib.sh
source "$here/board_lib.sh" "$2"
outbox=$XDG_DATA_HOME/roadrumbler/outbox

start_board
stop_front
start_x

in_outbox() {
    find "$outbox" -name '*.replay' ! -name '.*' 2>/dev/null | wc -l
}

# Waits up to $2 seconds for the game's stderr to hold $1.
wait_said() {
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        grep -qF "$1" "$WORK/game.err" && return 0
        sleep 0.1
    done
    fail "the game never said \"$1\""
}

# The notice over the foot of the picture: the window's bottom 30 logical rows hold at least
# a few hundred pixels of its white text, far more than a screen's stars.
expect_notice() {
    screenshot "$1"
    local white
    white=$(od -An -tu1 -v -w3 -j $(((SHOT_H - SHOT_H * 30 / 480) * SHOT_W * 3)) "$SHOT" |
        awk '$1 == 255 && $2 == 255 && $3 == 255 { n++ } END { print n + 0 }')
    ((white > 300)) || fail "no notice over the foot of the picture ($white white pixels)"
}

quit_game() {
    local from=$EPOCHREALTIME
    stop_process "$GAME_PID"
    GAME_PID=
    EXIT_TOOK=$(seconds_since "$from")
}

# A race won with the board's front stopped.
start_game --board-url "$board_url" --name "Ann O'Neil"
wait_window
win_race
wait_said "the board did not take the race, sent at the next start" 5
expect_notice waiting
[[ $(in_outbox) == 1 ]] || fail "the outbox holds $(in_outbox) races, not the race won"
quit_game
echo "ok   a race won with no board: told, kept in the outbox; the exit took $EXIT_TOOK s"

# The board back: the race sent at the start, its rank over the picture.
start_front
start_game --board-url "$board_url" --name "Ann O'Neil"
wait_window
wait_said "on the board: 1st of 1" 10
expect_notice ranked
[[ $(in_outbox) == 0 && $(races_stored) == 1 ]] ||
    fail "after the start: $(in_outbox) in the outbox, $(races_stored) races on the board"
quit_game
echo "ok   the next start sent it: $(grep -F 'on the board' "$WORK/game.err")"

# The start after: nothing left to send.
start_game --board-url "$board_url" --name "Ann O'Neil"
wait_window
sleep 3
grep -q "board" "$WORK/game.err" && fail "the third start said: $(cat "$WORK/game.err")"
quit_game
echo "ok   and the start after sent nothing: $(races_stored) race on the board"

# A board that takes the connection and never answers: the exit waits 2 s at most, and the
# race stays for the next start.
cp "$(find "$XDG_DATA_HOME/roadrumbler/replays" -name '*-won.replay' | head -1)" "$outbox/"
python3 -c '
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(8)
print(s.getsockname()[1], flush=True)
time.sleep(600)' >"$WORK/silent.port" &
silent=$!
for _ in $(seq 50); do [[ -s $WORK/silent.port ]] && break; sleep 0.1; done
start_game --board-url "http://127.0.0.1:$(cat "$WORK/silent.port")" --name "Ann O'Neil"
wait_window
sleep 1
quit_game
kill "$silent"
awk -v t="$EXIT_TOOK" 'BEGIN { exit !(t <= 3) }' || fail "the exit took $EXIT_TOOK s with a silent board"
[[ $(in_outbox) == 1 ]] || fail "the race left the outbox for a board that never answered"
echo "ok   a board that never answers: the exit took $EXIT_TOOK s, the race still in the outbox"
echo PASS
