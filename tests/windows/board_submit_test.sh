#!/usr/bin/env bash
# The Windows edition as the board's client: roadrumbler.exe from the zip (tools/windows.sh),
# under wine, sends corpus replays with --submit to a real board on the loopback through
# WinHTTP, prints the board's best with --board, and says in one line that a stopped board
# does not answer.
#   board_submit_test.sh BOARD   (BOARD: a native build's roadrumbler-board)
# With WINEPREFIX naming a prefix made already, it runs there on the wine server that is up
# (tests/windows/wine_test.sh, on its X server); else it makes a prefix of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
version=$(sed -n 's/^project(roadrumbler VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
zip=$root/build-windows/roadrumbler-$version-windows-x64.zip
[[ -f $zip ]] || {
    echo "FAIL: no $zip: run tools/windows.sh first" >&2
    exit 1
}
# shellcheck source-path=SCRIPTDIR source=../board_client/board_lib.sh
source "$root/tests/board_client/board_lib.sh" "$1"
unpacked=$board_dir/windows
mkdir -p "$unpacked"
(cd "$unpacked" && unzip -q "$zip")
game=$unpacked/roadrumbler-$version-windows-x64/roadrumbler.exe
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [[ -z ${WINEPREFIX:-} || ! -d $WINEPREFIX ]]; then
    export WINEPREFIX=$unpacked/wine
    trap 'wineserver -k 2>/dev/null || true; stop_board' EXIT
    wine wineboot --init >/dev/null 2>&1 && wineserver -w
fi
start_board

# submit FILE STATUS LINE
submit() {
    local out status=0
    out=$(wine "$game" --submit "$(winepath -w "$1")" --board-url "$board_url" --name "Ann O'Neil" |
        tr -d '\r') || status=$?
    [[ $status == "$2" && $out == "$3" ]] ||
        fail "--submit $(basename "$1"): status $status, \"$out\", expected $2 and \"$3\""
    echo "ok   --submit $(basename "$1"): $out"
}
replays=$root/tests/replays
submit "$replays/won-in-a-minute.replay" 0 "on the board: 1st of 1"
submit "$replays/lost-seeking-the-bricks.replay" 0 "the board ran the race again: lost, not ranked"
got=$(wine "$game" --board --board-url "$board_url" | tr -d '\r' | sed -n 2p)
[[ $got == "   1    0:57.89  Ann O'Neil "* ]] || fail "--board printed: $got"
echo "ok   --board: $got"

stop_front
status=0
err=$(wine "$game" --submit "$(winepath -w "$replays/won-in-a-minute.replay")" \
    --board-url "$board_url" --name Ann 2>&1 >/dev/null | tr -d '\r') || status=$?
[[ $status == 1 && $(wc -l <<<"$err") == 1 ]] || fail "with no board: status $status, $err"
echo "ok   with no board: $err (status 1)"
echo PASS
