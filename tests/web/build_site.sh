#!/usr/bin/env bash
# What the browser edition's tests need before they run: the site built by tools/web.sh, and
# puppeteer-core installed from the lock file. ctest runs it once, as web.build, and tells
# the tests so with ROADRUMBLER_WEB_BUILT=1; a test run by hand runs it first itself.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

"$here/../../tools/web.sh" --build-only >/dev/null
(cd "$here" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
