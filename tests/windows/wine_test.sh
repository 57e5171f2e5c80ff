#!/usr/bin/env bash
# The Windows edition under wine on Xvfb: builds the zip, the installer and the tests
# (tools/windows.sh --tests) and holds the zip to its 2 MB; runs the unit tests and verifies
# the replay corpus; installs the game with the 64-bit installer, silently, into Program Files
# with its Start menu entry and uninstaller; then plays the installed game, the zip's own
# program: --version, --help and --records, the title screen pixel for pixel against the
# headless host's (the screenshot tool's), a race paused, in fullscreen and left with Esc, a
# race lost to five hits as they sound, and the settings and records files where they belong
# in %APPDATA%\roadrumbler; it uninstalls silently, leaving %APPDATA%\roadrumbler be; last
# the zip's program sends replays to a board on the loopback (board_submit_test.sh, with a
# board of the native build's). Prints how long each part took.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
started=$SECONDS
tools/windows.sh --tests
built=$SECONDS
version=$(sed -n 's/^project(roadrumbler VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
cmake --build build-windows/native -j"$(nproc)" --target screenshots roadrumbler-board >/dev/null

# The game unpacked from the zip, started by a script of its own so that the end-to-end
# helpers see one program, and its exit status.
unpacked=$(mktemp -d)
(cd "$unpacked" && unzip -q "$root/build-windows/roadrumbler-$version-windows-x64.zip")
zip=build-windows/roadrumbler-$version-windows-x64.zip
size=$(stat -c %s "$zip")
((size <= 2 * 1024 * 1024)) || {
    echo "FAIL: $zip is $size bytes, over 2 MB" >&2
    exit 1
}
echo "zip: $size bytes (budget 2 MB)"
# Its README: SDL's own version, not Debian's revision of it, and every key of the game's own.
readme=$unpacked/roadrumbler-$version-windows-x64/README.txt
sdl=$(grep -o 'SDL [^ ,]*' "$readme" | head -n 1)
[[ $sdl =~ ^SDL\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || {
    echo "FAIL: README.txt names $sdl, not SDL's own version" >&2
    exit 1
}
for key in F11 F12 Alt+P Alt+M; do
    grep -q "$key" "$readme" || {
        echo "FAIL: README.txt leaves out $key" >&2
        exit 1
    }
done
zip_game=$unpacked/roadrumbler-$version-windows-x64/roadrumbler.exe
[[ -f $zip_game ]] || {
    echo "FAIL: the zip holds no roadrumbler.exe" >&2
    exit 1
}
setup=build-windows/roadrumbler-$version-windows-x64-setup.exe
file -b "$setup" | grep -q '^PE32+ executable (GUI) x86-64' || {
    echo "FAIL: $setup is no 64-bit Windows program: $(file -b "$setup")" >&2
    exit 1
}
export WINEPREFIX=$unpacked/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The game as the installer puts it.
installed=$WINEPREFIX/drive_c/Program\ Files/ROADRUMBLER
game=$installed/roadrumbler.exe
start_menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/ROADRUMBLER.lnk
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ROADRUMBLER'
cat >"$unpacked/roadrumbler" <<EOF
#!/bin/sh
exec wine "$game" "\$@"
EOF
chmod +x "$unpacked/roadrumbler"

# shellcheck source-path=SCRIPTDIR source=../e2e/lib.sh
source "$root/tests/e2e/lib.sh" "$unpacked/roadrumbler"
trap 'wineserver -k 2>/dev/null; cleanup; rm -rf "$unpacked"' EXIT
# Wine's desktop process starts with the prefix: on the X server the game will use. Making
# the prefix once failed on a busy machine with nothing said: its errors are kept, told, and
# it is made afresh once more.
make_prefix() {
    WINEDEBUG=err+all wine wineboot --init >"$WORK/wineboot.log" 2>&1 && wineserver -w
}
start_x 1280x1024
if ! make_prefix; then
    echo "wineboot --init failed ($(wc -l <"$WORK/wineboot.log") lines of errors):" >&2
    tail -20 "$WORK/wineboot.log" >&2
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    make_prefix || fail "wine could not make its prefix: $(tail -5 "$WORK/wineboot.log")"
fi
# One wine server for all the runs that follow, until the trap ends it. Each run otherwise
# starts a server that lingers for 3 s after it and then ends, and a run that came as it
# ended once lost it ("recvmsg: Connection reset by peer").
wineserver -p
appdata=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/roadrumbler
booted=$SECONDS

for suite in roadrumbler_tests roadrumbler_sdl_tests roadrumbler_files_tests; do
    wine "build-windows/game/bin/$suite.exe" --gtest_brief=1 >"$WORK/$suite.log" 2>&1 || {
        cat "$WORK/$suite.log" >&2
        fail "$suite under wine"
    }
    echo "$suite: $(grep -E '^\[==========\]' "$WORK/$suite.log" | tail -1)"
done
# The replay corpus: the same outcomes and the same machine state as every other build.
# Windows ends its lines with CR LF: the runner gives them as the other builds do. Wine's own
# errors are kept: a run that once ended with nothing on either stream is told of next time.
printf '#!/bin/bash\nset -o pipefail\nwine "$@" | tr -d "\\r"\n' >"$WORK/wine_lines"
chmod +x "$WORK/wine_lines"
WINEDEBUG=-all,err+all bash tests/replays/check_corpus.sh \
    build-windows/game/bin/replay_verifier.exe "$WORK/wine_lines" >"$WORK/replays.log" 2>&1 || {
    cat "$WORK/replays.log" >&2
    fail "the replay corpus under wine"
}
echo "replays: $(wc -l <"$WORK/replays.log") files of the corpus verified, as on the other builds"
unit=$SECONDS

# The installer, silent: the zip's program in Program Files, its Start menu entry, an
# uninstaller and its entry among the installed programs.
wine "$setup" /S || fail "the installer /S: status $?"
for f in roadrumbler.exe uninstall.exe README.txt licences/roadrumbler.txt licences/SDL2.txt; do
    [[ -f $installed/$f ]] || fail "the installer put no $f in Program Files"
done
cmp -s "$game" "$zip_game" || fail "the installed roadrumbler.exe is not the zip's"
[[ -f $start_menu ]] || fail "the installer made no Start menu entry"
wine reg query "$uninstall_key" /v UninstallString >"$WORK/reg.txt" 2>&1 ||
    fail "no uninstall entry among the installed programs: $(cat "$WORK/reg.txt")"
grep -qF 'C:\Program Files\ROADRUMBLER\uninstall.exe' "$WORK/reg.txt" ||
    fail "the uninstall entry is $(cat "$WORK/reg.txt")"
echo "installer: C:\Program Files\ROADRUMBLER, the Start menu entry and the uninstaller"
installed_at=$SECONDS

got=$(wine "$game" --version | tr -d '\r')
[[ $got == "roadrumbler $version" ]] || fail "--version printed: $got"
wine "$game" --help | tr -d '\r' >"$WORK/help.txt"
if ! grep -q '^Usage: roadrumbler' "$WORK/help.txt" ||
    ! grep -qF '%APPDATA%\roadrumbler\roadrumbler.ini' "$WORK/help.txt"; then
    fail "--help printed: $(cat "$WORK/help.txt")"
fi
got=$(wine "$game" --records | tr -d '\r')
[[ $got == "no records yet" ]] || fail "--records printed: $got"

GAME_ARGS=(--window --scale 1)
# The sound into a file, through SDL's disk driver: a path as Windows programs see it.
sound=$WORK/sound.f32
set -m
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="Z:$sound" "$GAME" "${GAME_ARGS[@]}" </dev/null >"$WORK/game.out" 2>"$WORK/game.err" &
GAME_PID=$!
set +m
# Wine may take a while to show the first window on a busy machine: a minute against a hang.
for ((i = 0; i < 600; i++)); do
    window >/dev/null && break
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
done
wait_window
# The title, whole, as the headless host draws it.
build-windows/native/bin/screenshots "$WORK/reference" >/dev/null
"$CONVERT" "$WORK/reference/title.png" -depth 8 "rgb:$WORK/reference.rgb"
for ((i = 0; i < 20; i++)); do
    screenshot title
    cmp -s "$SHOT" "$WORK/reference.rgb" && break
    sleep 0.5
done
((SHOT_W == 640 && SHOT_H == 480)) || fail "the window is ${SHOT_W}x$SHOT_H, not 640x480"
cmp -s "$SHOT" "$WORK/reference.rgb" ||
    fail "the title differs from the headless host's: $WORK/title.png"
echo "title screen: the same 640x480 pixels as the headless host's"

press Return
wait_pixel 20 5 5 170 170 170
screenshot race
expect_pixel 5 5 170 170 170 "the race's dashboard frame"
# Paused, the picture dims; the key that goes on is not the game's.
press Pause
wait_pixel 20 5 5 65 65 65
press space
wait_pixel 20 5 5 170 170 170
# Fullscreen fills the screen with the picture, and back.
press F11
for ((i = 0; i < 40; i++)); do
    screenshot fullscreen
    ((SHOT_W == 1280)) && break
    sleep 0.25
done
((SHOT_W == 1280 && SHOT_H == 1024)) || fail "fullscreen is ${SHOT_W}x$SHOT_H, not 1280x1024"
expect_pixel 5 5 170 170 170 "the dashboard frame in fullscreen"
press F11
for ((i = 0; i < 40; i++)); do
    screenshot window
    ((SHOT_W == 640)) && break
    sleep 0.25
done
((SHOT_W == 640 && SHOT_H == 480)) || fail "back in a window, it is ${SHOT_W}x$SHOT_H"
echo "race: paused and on, fullscreen and back"
press Escape
wait_pixel 20 257 245 85 255 255
echo "race: started, then left with Esc for the title"
# A race lost at full speed sounds its five hits.
read -r before _ <<<"$(SDL_DISKAUDIOFILE=$sound sound_summary)"
press Return
press_times Up 21
wait_pixel 40 5 5 121 0 0
sleep 4.5
press space
wait_pixel 20 257 245 85 255 255
read -r after hz _ <<<"$(SDL_DISKAUDIOFILE=$sound sound_summary)"
awk -v s="$(awk -v a="$after" -v b="$before" 'BEGIN { print a - b }')" \
    'BEGIN { exit !(s > 2.80 && s < 2.86) }' ||
    fail "the lost race sounded for $after - $before s, expected 5 x 0.566 s"
echo "sound: a race lost to five hits sounded for $after - $before s at $hz Hz"
# A setting changed while playing is remembered.
press alt+m
press Up
press Return
wait_exit 30
((EXIT_STATUS == 0)) || fail "EXIT: status $EXIT_STATUS"
grep -q '^mute *= *true' "$appdata/roadrumbler.ini" ||
    fail "the mute is not remembered in $appdata/roadrumbler.ini"
# Its comment sends the player to what Windows has, not to a manual page.
if ! grep -q 'README.txt' "$appdata/roadrumbler.ini" || grep -q 'roadrumbler(6)' "$appdata/roadrumbler.ini"; then
    fail "the settings file's comment: $(head -n 3 "$appdata/roadrumbler.ini")"
fi
printf "%s\n" "EXIT: status 0, Alt+M's mute remembered in %APPDATA%\\roadrumbler\\roadrumbler.ini"

# The records where they belong: a race won is read back from there.
printf 'time\tdate\tspeed\thits\n0:58.20\t2026-12-02 11:00:00\t9\t0\n' >"$appdata/records.tsv"
got=$(wine "$game" --records | tr -d '\r' | sed -n 2p)
[[ $got == "   1    0:58.20  2026-12-02 11:00:00      9     0  none" ]] ||
    fail "--records with %APPDATA%\\roadrumbler\\records.tsv printed: $got"
printf "%s\n" "records: read from %APPDATA%\\roadrumbler\\records.tsv"

# The uninstaller, silent: it runs from a copy of itself, so its end is the folder's.
wine "$installed/uninstall.exe" /S || fail "the uninstaller /S: status $?"
for ((i = 0; i < 300; i++)); do
    [[ -e $installed ]] || break
    sleep 0.1
done
[[ ! -e $installed ]] || fail "the uninstall left $(find "$installed" | head -5)"
[[ ! -e $start_menu ]] || fail "the uninstall left the Start menu entry"
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstall left its registry entry"
[[ -f $appdata/roadrumbler.ini && -f $appdata/records.tsv ]] ||
    fail "the uninstall took the player's %APPDATA%\\roadrumbler: $(ls "$appdata" 2>&1)"
printf "%s\n" "uninstaller: the game, its entry and its key gone, %APPDATA%\\roadrumbler kept"
uninstalled=$SECONDS

# The zip's program as the board's client, against a board on the loopback, in this prefix.
tests/windows/board_submit_test.sh build-windows/native/bin/roadrumbler-board >"$WORK/board.log" 2>&1 || {
    cat "$WORK/board.log" >&2
    fail "--submit and --board under wine"
}
echo "board: $(grep -c '^ok' "$WORK/board.log") checks of --submit and --board passed"

echo "seconds: build $((built - started)), wine's start $((booted - built)), unit tests and replays $((unit - booted)), install $((installed_at - unit)), the game and the uninstall $((uninstalled - installed_at)), the board $((SECONDS - uninstalled))"
echo "PASS"
