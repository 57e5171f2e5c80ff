#!/usr/bin/env bash
# Builds the browser edition into build-web/site/ (index.html, roadrumbler.js, roadrumbler.wasm)
# and serves it at http://127.0.0.1:8000/ until stopped; with --build-only it just builds.
# The native make_font runs first, in build-web-tools/, to make the font table.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
"" | --build-only) ;;
*)
    echo "usage: tools/web.sh [--build-only]" >&2
    exit 2
    ;;
esac
tools/deps.sh web
# Node from outside Debian does not look where Debian's node modules are.
[[ -d /usr/share/nodejs ]] && export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

cmake -S . -B build-web-tools -DCMAKE_BUILD_TYPE=Release -DROADRUMBLER_TESTS=OFF >/dev/null
cmake --build build-web-tools -j4 --target make_font
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
    -DMAKE_FONT="$PWD/build-web-tools/bin/make_font" >/dev/null
cmake --build build-web -j4
echo "Built build-web/site/"
[[ "${1:-}" == --build-only ]] && exit 0

echo "Serving ROADRUMBLER at http://127.0.0.1:8000/ (Ctrl+C stops)"
cd build-web/site
exec python3 -m http.server 8000 --bind 127.0.0.1
