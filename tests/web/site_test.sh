#!/usr/bin/env bash
# The browser edition as a site: builds it (build_site.sh, unless ctest did beforehand), checks
# that tools/web.sh tells a taken port in one line and serves on the port it is given, then
# runs site_test.mjs in the system's headless Chromium.
# Usage: site_test.sh [--shots DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

[[ -n ${ROADRUMBLER_WEB_BUILT:-} ]] || bash "$here/build_site.sh"

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL $*" >&2
    exit 1
}

# Two free ports from the system; the first then held by a listener of our own.
read -r taken free < <(python3 -c '
import socket
a, b = socket.socket(), socket.socket()
a.bind(("127.0.0.1", 0)); b.bind(("127.0.0.1", 0))
print(a.getsockname()[1], b.getsockname()[1])')
python3 -c 'import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", int(sys.argv[1]))); s.listen(); time.sleep(600)' "$taken" &
pids+=($!)
for _ in $(seq 50); do
    python3 -c 'import socket, sys; socket.create_connection(("127.0.0.1", int(sys.argv[1])))' "$taken" 2>/dev/null && break
    sleep 0.1
done

status=0
"$root/tools/web.sh" --port "$taken" >"$work/out" 2>"$work/err" || status=$?
expected="tools/web.sh: port $taken on 127.0.0.1 is taken: choose another with tools/web.sh --port N"
[[ $status -ne 0 && "$(cat "$work/err")" == "$expected" ]] ||
    fail "a taken port: status $status, stderr: $(cat "$work/err")"
echo "ok   a taken port: \"$(cat "$work/err")\", status $status"

"$root/tools/web.sh" --port "$free" >"$work/out" 2>"$work/err" &
pids+=($!)
for _ in $(seq 300); do
    grep -q "Serving ROADRUMBLER at http://127.0.0.1:$free/" "$work/out" && break
    sleep 0.1
done
python3 -c 'import sys, urllib.request
page = urllib.request.urlopen(f"http://127.0.0.1:{sys.argv[1]}/").read().decode()
sys.exit(0 if "<title>ROADRUMBLER</title>" in page else 1)' "$free" ||
    fail "--port $free: $(cat "$work/out" "$work/err")"
echo "ok   --port $free serves the page: \"$(grep Serving "$work/out")\""

node "$here/site_test.mjs" --site "$root/build-web/site" --worker "$root/src/web/site_worker.cmake" \
    --template "$root/src/web/service_worker.js" "$@"
