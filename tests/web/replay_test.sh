#!/usr/bin/env bash
# Replays in the browser edition: builds the site and installs puppeteer-core (build_site.sh,
# unless ctest did beforehand), and runs replay_test.mjs in the system's headless Chromium,
# with the native game to verify the page's links on the desktop too.
# Usage: replay_test.sh GAME [--shots DIR] (GAME: the native roadrumbler)
set -euo pipefail
game=$(realpath "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

[[ -n ${ROADRUMBLER_WEB_BUILT:-} ]] || bash "$here/build_site.sh"

node "$here/replay_test.mjs" --site "$root/build-web/site" --game "$game" \
    --replays "$root/tests/replays" "$@"
