#!/usr/bin/env bash
# A records board of the test's own for the game's client tests, kept by board_fixture.py on
# the board's own test support: a private PostgreSQL cluster, the schema migrated, a front on
# a free port of the loopback and a verifier worker. Sourced by the tests:
#   source board_lib.sh BOARD_PROGRAM
# start_board, stop_front, start_front, stop_worker, start_worker, races_stored; board_url
# holds the front's address, board_dir a temporary folder for the test's own files.
# Everything started is stopped when the test exits.
set -euo pipefail
board_program=$(realpath "$1")
board_fixture=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/board_fixture.py
board_dir=$(mktemp -d /tmp/roadrumbler-board-XXXXXX)
board_pid=
board_asks=
board_url=

declare -F fail >/dev/null || fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The fixture and everything it started: its own processes only, as a test's others (an X
# server) are its own business. Told, not left to see the end of its input, as the test's
# children hold the pipe open too.
stop_board() {
    if [[ -n $board_pid ]]; then
        echo quit >&"$board_asks"
        wait "$board_pid" 2>/dev/null || true
    fi
    rm -rf "$board_dir"
}
# After what the end-to-end helpers stop, when they are sourced first.
if declare -F cleanup >/dev/null; then
    trap 'cleanup; stop_board' EXIT
else
    trap stop_board EXIT
fi

# ask_board COMMAND: the fixture's answer to COMMAND.
ask_board() {
    local answer
    echo "$*" >&"$board_asks"
    read -r answer <&"$board_answers" ||
        fail "the board's fixture, at \"$*\": $(tail -3 "$board_dir/fixture.log")"
    echo "$answer"
}

# The board with its front and one worker; exits 77 where no PostgreSQL server is installed.
start_board() {
    mkfifo "$board_dir/asks" "$board_dir/answers"
    python3 "$board_fixture" "$board_program" <"$board_dir/asks" >"$board_dir/answers" \
        2>"$board_dir/fixture.log" &
    board_pid=$!
    exec {board_asks}>"$board_dir/asks" {board_answers}<"$board_dir/answers"
    local url status=0
    if ! read -r url <&"$board_answers"; then
        wait "$board_pid" || status=$?
        board_pid=
        if ((status == 77)); then
            cat "$board_dir/fixture.log" >&2
            exit 77
        fi
        fail "the board did not start: $(tail -3 "$board_dir/fixture.log")"
    fi
    # shellcheck disable=SC2034 # for the tests that source this
    board_url=$url
}

stop_front() { ask_board stop front >/dev/null; }
start_front() { ask_board start front >/dev/null; }
stop_worker() { ask_board stop worker >/dev/null; }
start_worker() { ask_board start worker >/dev/null; }
# How many races the board holds, each once.
races_stored() { ask_board races; }
