#!/usr/bin/env bash
# --submit and --board against a real board: corpus replays won and lost, a lost race that
# claims a win, a race whose steady clock ran slow, a replay cut short, the same race again,
# each with its verdict and exit status; a verdict that does not come in 30 s; a board that
# does not answer.
#   submit_test.sh GAME BOARD MAKE_CLOCK_REPLAYS
set -euo pipefail
game=$(realpath "$1")
make_clock_replays=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
replays=$here/../replays
# shellcheck source-path=SCRIPTDIR source=board_lib.sh
source "$here/board_lib.sh" "$2"
work=$board_dir/work
mkdir -p "$work"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
start_board

# A lost race that claims it was won: its outcome byte, after the header and the version.
python3 - "$replays/lost-seeking-the-bricks.replay" "$work/claims-a-win.replay" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
at = 4 + 1 + 1 + data[5]  # magic, format, the version's length and the version
assert data[at] == 1      # lost
data[at] = 0              # won
open(sys.argv[2], "wb").write(data)
PY
"$make_clock_replays" "$work"
head -c 200 "$replays/won-in-a-minute.replay" >"$work/cut-short.replay"

# submit FILE STATUS PATTERN: --submit's status and its one line on stdout.
submit() {
    local out status=0
    out=$("$game" --submit "$1" --board-url "$board_url" --name "Ann O'Neil" 2>"$work/err") ||
        status=$?
    [[ $status == "$2" && $out =~ ^$3$ && ! -s $work/err ]] ||
        fail "--submit $(basename "$1"): status $status, \"$out\" $(cat "$work/err"), expected $2 and /$3/"
    echo "ok   --submit $(basename "$1"): $out (status $status)"
}
submit "$replays/won-in-a-minute.replay" 0 "on the board: 1st of 1"
submit "$replays/lost-seeking-the-bricks.replay" 0 "the board ran the race again: lost, not ranked"
submit "$work/claims-a-win.replay" 4 "the board refused the race: .+"
submit "$work/slowed-steady-clock.replay" 4 "the board refused the race: .+"
submit "$work/cut-short.replay" 4 "the board refused the race: damaged replay: cut short"
before=$(races_stored)
submit "$replays/won-in-a-minute.replay" 0 "on the board: 1st of 1"
[[ $(races_stored) == "$before" ]] || fail "the same bytes again made a second race"
echo "ok   the same bytes again: the same race, $before races stored"

out=$("$game" --board --board-url "$board_url")
[[ $out == *"   1    0:57.89  Ann O'Neil "* && $(wc -l <<<"$out") == 2 ]] ||
    fail "--board printed: $out"
echo "ok   --board: $(tail -1 <<<"$out")"

# No worker: no verdict in 30 s.
stop_worker
started=$EPOCHREALTIME
status=0
out=$("$game" --submit "$replays/won-with-4-hits.replay" --board-url "$board_url" --name Bo) ||
    status=$?
took=$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
if [[ $status != 3 || $out != queued ]] || ! awk -v t="$took" 'BEGIN { exit !(t >= 29.5 && t < 33) }'; then
    fail "with no worker: status $status, \"$out\" after $took s"
fi
echo "ok   no verdict in 30 s: queued, status 3 after $took s"
start_worker

# The front gone: one line on stderr, status 1, from each.
stop_front
for args in "--submit $replays/won-in-a-minute.replay --name Ann" --board; do
    status=0
    # shellcheck disable=SC2086 # the arguments, split
    out=$("$game" $args --board-url "$board_url" 2>"$work/err") || status=$?
    [[ $status == 1 && -z $out && $(wc -l <"$work/err") == 1 ]] ||
        fail "${args%% *} with no board: status $status, \"$out\", $(cat "$work/err")"
    echo "ok   ${args%% *} with no board: $(cat "$work/err") (status 1)"
done
[[ ! -e $XDG_DATA_HOME/roadrumbler/outbox ]] || fail "--submit wrote to the outbox"
echo PASS
