#!/usr/bin/env bash
# The layer check itself, on a copy of the sources: clean it passes; with one include that
# breaks the layers, in any of the forms the compiler reads, it fails and names the line.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check=$root/tools/check-layers.sh
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
mkdir -p "$copy/tests"
cp -r "$root/src" "$copy/src"
cp -r "$root/tests/support" "$copy/tests/support"

failed=0
# expect STATUS FILE LINE: the check on the copy with LINE added at the end of FILE; a
# failure must name that line.
expect() {
    local want=$1 file=$2 line=$3 status=0 output at
    at=$file:$(($(wc -l <"$root/src/$file") + 1))
    printf '%s\n' "$line" >>"$copy/src/$file"
    output=$(bash "$check" "$copy/src" 2>&1) || status=$?
    cp "$root/src/$file" "$copy/src/$file"
    if ((status != want)) || { ((want)) && [[ $output != *"$at:"* ]]; }; then
        echo "FAIL: '$line' at $at: status $status, not $want: $output" >&2
        failed=1
    fi
}

status=0
bash "$check" "$copy/src" || status=$?
if ((status != 0)); then
    echo "FAIL: the clean copy does not pass" >&2
    exit 1
fi

expect 1 machine/clock.cpp '#include <race/race.hpp>'
expect 1 machine/clock.cpp '#include "race/race.hpp"'
expect 1 machine/clock.cpp '    #include "race/race.hpp"'
expect 1 machine/clock.cpp '#  include "game/game.hpp"'
expect 1 machine/clock.cpp '#include"game/game.hpp"'
expect 1 machine/clock.cpp '#include "../race/race.hpp"'
expect 1 game/game.cpp '#include "race.hpp"'
expect 1 race/race.cpp '#include "headless_game.hpp"'
expect 1 hosts/pacing/frame_clock.cpp '#include <hosts/sdl/keymap.hpp>'
expect 1 machine/clock.cpp '#include <SDL.h>'
expect 1 race/race.cpp ' #include <emscripten.h>'
# What the layers may include passes in every form too.
expect 0 race/race.cpp '#include <vector>'
expect 0 race/race.cpp '#include "race.hpp"'
expect 0 race/race.cpp '  #include <machine/screen.hpp>'
expect 0 hosts/sdl/keymap.cpp '#include "../pacing/frame_clock.hpp"'

((failed)) || echo PASS
exit "$failed"
