#!/usr/bin/env bash
# The corpus on the wasm build: the headless verifier compiled by emscripten, run by node,
# must print what the native build prints for every replay, and verify the won race of a
# minute in at most four times the native build's time (medians of 21), told against that
# budget and failing only at ten times it.
# Usage: check_wasm.sh NATIVE_VERIFIER
set -euo pipefail
native=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

# Built once beforehand under ctest (web.build), else here.
[[ -n ${ROADRUMBLER_WEB_BUILT:-} ]] || "$root/tools/web.sh" --build-only >/dev/null
wasm="$root/build-web/bin/replay_verifier.js"
bash "$here/check_corpus.sh" "$wasm" node

minute="$here/won-in-a-minute.replay"
native_ms=$("$native" --bench 21 "$minute" | sed -E 's/.*, ([0-9.]+) ms$/\1/')
wasm_ms=$(node "$wasm" --bench 21 "$minute" | sed -E 's/.*, ([0-9.]+) ms$/\1/')
echo "verifying a won race of a minute: native ${native_ms} ms, wasm under node ${wasm_ms} ms (median of 21)"
# A busy machine may miss the budget of 4 times, which is told; only ten times it is a fault.
awk -v w="$wasm_ms" -v n="$native_ms" 'BEGIN { exit !(w > 4 * n) }' &&
    echo "the wasm verifier took more than 4 times the native build's time: MISSED on this machine"
if awk -v w="$wasm_ms" -v n="$native_ms" 'BEGIN { exit !(w > 10 * n) }'; then
    echo "FAIL: the wasm verifier takes more than 10 times the native build's time" >&2
    exit 1
fi
