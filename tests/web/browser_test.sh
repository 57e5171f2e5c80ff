#!/usr/bin/env bash
# The browser edition end to end: builds the site and installs puppeteer-core (build_site.sh,
# unless ctest did beforehand), and plays the page in the system's headless Chromium
# (browser_test.mjs).
# Usage: browser_test.sh REFERENCE PROBE (the native web_reference and web_probe).
set -euo pipefail
reference=$(realpath "$1")
probe=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

[[ -n ${ROADRUMBLER_WEB_BUILT:-} ]] || bash "$here/build_site.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The same numbers from both toolchains, and the drawing speed of each.
node "$root/build-web/bin/web_probe.js" >"$work/wasm.txt"
"$probe" >"$work/native.txt"
if ! diff -u "$work/native.txt" "$work/wasm.txt"; then
    echo "FAIL: the browser build formats numbers or draws random numbers differently" >&2
    exit 1
fi
echo "numbers: $(wc -l <"$work/native.txt") lines of formats and random draws the same in both builds"
wasm_us=$(node "$root/build-web/bin/web_probe.js" bench | awk '{ print $3 }')
native_us=$("$probe" bench | awk '{ print $3 }')

site="$root/build-web/site"
# All the site serves but its icons, each file compressed as a server would send it.
size=0
for file in index.html roadrumbler.js roadrumbler.wasm service_worker.js manifest.webmanifest; do
    size=$((size + $(gzip -9 -c "$site/$file" | wc -c)))
done

node "$here/browser_test.mjs" --site "$site" --reference "$reference" --work "$work" \
    --site-gzip "$size" --wasm-us "$wasm_us" --native-us "$native_us" --shots "$root/build-web/shots"
