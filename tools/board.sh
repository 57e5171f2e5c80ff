#!/usr/bin/env bash
# Runs the records board from a fresh clone: installs what it misses (tools/deps.sh board),
# builds roadrumbler-board in build-board/ and the game's site (tools/web.sh) when there is
# none, makes a private PostgreSQL cluster in build-board/postgres/ listening on a Unix
# socket in that folder only (run as nobody when started as root, since PostgreSQL refuses
# root), migrates, and starts the front at http://127.0.0.1:8080/ with two workers. Ctrl+C
# stops all of them.
#   tools/board.sh [--port N] [--workers N] [--database URL] [--no-site]
# --database URL uses an existing PostgreSQL instead of the private cluster.
set -euo pipefail
usage() {
    echo "usage: tools/board.sh [--port N] [--workers N] [--database URL] [--no-site]" >&2
    exit 2
}
port=8080 workers=2 database='' site=true
while [[ $# -gt 0 ]]; do
    case $1 in
    --port | --workers | --database)
        [[ $# -ge 2 ]] || usage
        declare "${1#--}=$2"
        shift
        ;;
    --port=* | --workers=* | --database=*)
        option=${1%%=*}
        declare "${option#--}=${1#*=}"
        ;;
    --no-site) site=false ;;
    *) usage ;;
    esac
    shift
done
if ! [[ $port =~ ^[0-9]{1,5}$ ]] || ((10#$port < 1 || 10#$port > 65535)); then
    echo "tools/board.sh: the port must be a number from 1 to 65535, not \"$port\"" >&2
    exit 2
fi
if ! [[ $workers =~ ^[0-9]{1,3}$ ]] || ((10#$workers < 1)); then
    echo "tools/board.sh: the workers are a number from 1 to 999, not \"$workers\"" >&2
    exit 2
fi
cd "$(dirname "$0")/.."
root=$(pwd)

tools/deps.sh board
cmake -S . -B build-board -DCMAKE_BUILD_TYPE=Release -DROADRUMBLER_TESTS=OFF >/dev/null
cmake --build build-board -j"$(nproc)" --target roadrumbler-board
board=$root/build-board/bin/roadrumbler-board
if $site && [[ ! -f build-web/site/index.html ]]; then
    echo "Building the game's site for /play/ (tools/web.sh --build-only; --no-site skips it)"
    tools/web.sh --build-only
fi

pids=()
cluster=
stop_all() {
    trap - INT TERM EXIT
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait "${pids[@]}" 2>/dev/null || true
    if [[ -n $cluster ]]; then
        "${as_user[@]}" "$pg/pg_ctl" -D "$cluster/data" -m fast -w stop >/dev/null || true
    fi
}

if [[ -z $database ]]; then
    pg=/usr/lib/postgresql/15/bin
    cluster=$root/build-board/postgres
    mkdir -p "$cluster"
    as_user=()
    if [[ $(id -u) -eq 0 ]]; then
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
        chown nobody:nogroup "$cluster"
        if ! "${as_user[@]}" test -w "$cluster"; then
            echo "tools/board.sh: the user nobody cannot reach $cluster (a folder on the way" \
                "is closed to others): clone elsewhere, or use --database URL" >&2
            exit 1
        fi
    fi
    if [[ ! -f $cluster/data/PG_VERSION ]]; then
        "${as_user[@]}" "$pg/initdb" -D "$cluster/data" -U board --auth=trust -E UTF8 \
            --locale=C >/dev/null
        # No TCP at all: the socket in the folder only.
        cat >>"$cluster/data/postgresql.conf" <<CONF
listen_addresses = ''
unix_socket_directories = '$cluster'
max_connections = 200
CONF
    fi
    trap stop_all INT TERM EXIT
    "${as_user[@]}" "$pg/pg_ctl" -D "$cluster/data" -l "$cluster/log" -w start >/dev/null
    database="host=$cluster dbname=postgres user=board"
fi
trap stop_all INT TERM EXIT

"$board" --database "$database" migrate
"$board" --database "$database" serve --port "$port" --site "$root/build-web/site" &
pids+=($!)
for ((i = 0; i < 10#$workers; ++i)); do
    "$board" --database "$database" work &
    pids+=($!)
done
echo "The board is at http://127.0.0.1:$port/ with $((10#$workers)) workers (Ctrl+C stops)"
wait -n "${pids[@]}" || true
