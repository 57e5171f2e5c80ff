#!/usr/bin/env bash
# A records board of the test's own for the game's client tests: a private PostgreSQL
# cluster on a Unix socket in a temporary folder (run as an unprivileged user when the test
# runs as root, as PostgreSQL refuses root), the schema migrated, a front on a free port of
# the loopback and a verifier worker. Sourced by the tests:
#   source board_lib.sh BOARD_PROGRAM
# start_board, stop_front, start_front, stop_worker, start_worker, races_stored; board_url
# holds the front's address.
# Everything started is stopped when the test exits.
set -euo pipefail
board_program=$(realpath "$1")
pg_bin=$(find /usr/lib/postgresql -mindepth 2 -maxdepth 2 -name bin 2>/dev/null | sort -V | tail -1)
[[ -n $pg_bin && -x $pg_bin/initdb ]] || {
    echo "SKIP: no PostgreSQL server installed (tools/deps.sh test)" >&2
    exit 77
}
board_dir=$(mktemp -d /tmp/roadrumbler-board-XXXXXX)
chmod 755 "$board_dir"
front_pid=
worker_pid=
board_url=

as_db_user() {
    if ((EUID == 0)); then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

declare -F fail >/dev/null || fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Its own processes only: a test's others (an X server) are its own business.
stop_board() {
    local pid
    for pid in $front_pid $worker_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [[ -f $board_dir/db/postmaster.pid ]]; then
        (cd / && as_db_user "$pg_bin/pg_ctl" -D "$board_dir/db" -m immediate stop) >/dev/null 2>&1 ||
            true
    fi
    rm -rf "$board_dir"
}
# After what the end-to-end helpers stop, when they are sourced first.
if declare -F cleanup >/dev/null; then
    trap 'cleanup; stop_board' EXIT
else
    trap stop_board EXIT
fi

# A free TCP port of the loopback.
free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# The database on its socket, the schema, the front on `port` and one worker.
start_board() {
    mkdir -p "$board_dir/db" "$board_dir/socket" "$board_dir/logs"
    ((EUID != 0)) || chown postgres "$board_dir/db" "$board_dir/socket" "$board_dir/logs"
    as_db_user "$pg_bin/initdb" -D "$board_dir/db" -A trust -U board >"$board_dir/initdb.log" 2>&1 ||
        fail "initdb: $(tail -3 "$board_dir/initdb.log")"
    as_db_user "$pg_bin/pg_ctl" -D "$board_dir/db" -l "$board_dir/logs/postgres.log" -w \
        -o "-c listen_addresses='' -c unix_socket_directories='$board_dir/socket'" start >/dev/null ||
        fail "PostgreSQL did not start: $(tail -3 "$board_dir/logs/postgres.log")"
    database="postgresql:///postgres?host=$board_dir/socket&user=board"
    "$board_program" --database "$database" migrate >/dev/null || fail "the board's schema"
    port=$(free_port)
    board_url=http://127.0.0.1:$port/
    start_front
    start_worker
}

start_worker() {
    "$board_program" --database "$database" work >>"$board_dir/worker.log" 2>&1 &
    worker_pid=$!
}

stop_worker() {
    kill "$worker_pid"
    wait "$worker_pid" 2>/dev/null || true
    worker_pid=
}

start_front() {
    "$board_program" --database "$database" serve --port "$port" >>"$board_dir/front.log" 2>&1 &
    front_pid=$!
    for _ in $(seq 100); do
        [[ $(curl -s -o /dev/null -w '%{http_code}' "${board_url}api/races/0") == 404 ]] && return 0
        sleep 0.1
    done
    fail "the board's front did not answer: $(tail -3 "$board_dir/front.log")"
}

stop_front() {
    kill "$front_pid"
    wait "$front_pid" 2>/dev/null || true
    front_pid=
}

# How many races the board holds, each once.
races_stored() {
    as_db_user "$pg_bin/psql" -h "$board_dir/socket" -U board -d postgres -Atc 'SELECT count(*) FROM races'
}
