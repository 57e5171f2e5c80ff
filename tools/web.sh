#!/usr/bin/env bash
# Builds the browser edition into build-web/site/ and serves it at http://127.0.0.1:8000/
# until stopped; --port N serves it on port N instead, --build-only just builds.
# The native make_font and make_icons run first, in build-web-tools/, to make the font table
# and the icons.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() {
    echo "usage: tools/web.sh [--build-only | --port N]" >&2
    exit 2
}
build_only=false
port=8000
while [[ $# -gt 0 ]]; do
    case "$1" in
    --build-only) build_only=true ;;
    --port)
        [[ $# -ge 2 ]] || usage
        port=$2
        shift
        ;;
    --port=*) port=${1#--port=} ;;
    *) usage ;;
    esac
    shift
done
if ! [[ $port =~ ^[0-9]{1,5}$ ]] || ((10#$port < 1 || 10#$port > 65535)); then
    echo "tools/web.sh: the port must be a number from 1 to 65535, not \"$port\"" >&2
    exit 2
fi
port=$((10#$port))

# Listens on 127.0.0.1 at the port and serves the current folder; "check" only tries the
# port. A port that cannot be had is one line, not a traceback.
serve='
import http.server, sys
mode, port = sys.argv[1], int(sys.argv[2])
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port),
                                             http.server.SimpleHTTPRequestHandler)
except OSError as e:
    taken = "is taken" if e.errno == 98 else "cannot be used (" + e.strerror + ")"
    sys.exit(f"tools/web.sh: port {port} on 127.0.0.1 {taken}: "
             f"choose another with tools/web.sh --port N")
if mode == "check":
    sys.exit(0)
print(f"Serving ROADRUMBLER at http://127.0.0.1:{port}/ (Ctrl+C stops)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
'
tools/deps.sh web
# Before the build, so that a taken port is told at once.
$build_only || python3 -c "$serve" check "$port"
# Node from outside Debian does not look where Debian's node modules are.
[[ -d /usr/share/nodejs ]] && export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

cmake -S . -B build-web-tools -DCMAKE_BUILD_TYPE=Release -DROADRUMBLER_TESTS=OFF >/dev/null
cmake --build build-web-tools -j4 --target make_font make_icons
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DROADRUMBLER_WERROR="${ROADRUMBLER_WERROR:-OFF}" \
    -DMAKE_FONT="$PWD/build-web-tools/bin/make_font" \
    -DMAKE_ICONS="$PWD/build-web-tools/bin/make_icons" >/dev/null
cmake --build build-web -j4
echo "Built build-web/site/"
$build_only && exit 0

cd build-web/site
exec python3 -c "$serve" serve "$port"
