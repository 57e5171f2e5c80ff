#!/usr/bin/env bash
# The layer check itself, on copies of the tree: with what the layers allow added in forms
# that a reading of the text alone would refuse, it passes; with a fault of each kind that the
# compiler or CMake would take, however it is written, it fails and names each one's place.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check=$root/tools/check-layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# copy NAME: a copy of the tree in $work/NAME, without its git data and builds.
copy() {
    mkdir "$work/$1"
    tar -C "$root" --exclude=./.git --exclude='./build*' --exclude=node_modules -cf - . |
        tar -C "$work/$1" -xf -
}
# add COPY FILE TEXT: TEXT added at the end of FILE of the copy's src/, which may be new.
add() {
    mkdir -p "$(dirname "$work/$1/src/$2")"
    printf '%s\n' "$3" >>"$work/$1/src/$2"
}
failed=0

# What the layers may use, in forms that a check of the text alone takes for faults: a
# subfolder and its neighbours, a relative path, SDL in its host's subfolder, a name of SDL
# in a comment.
copy allowed
add allowed hosts/sdl/extra/neighbour.cpp '#include "../keymap.hpp"
#include "hosts/sdl/window.hpp"
#include <SDL.h>
int started = SDL_Init(0);'
add allowed race/parts/part.hpp '#include "../race.hpp"
#include "machine/screen.hpp"'
add allowed race/race.cpp '#include "parts/part.hpp"'
add allowed hosts/sdl/keymap.cpp '#include "../pacing/frame_clock.hpp"'
add allowed machine/clock.cpp '  #include <vector>
// SDL_Init (0) is the desktop host'"'"'s to call'
add allowed desktop/options.cpp '#include "hosts/sdl/sdl_host.hpp"'
status=0
output=$(bash "$check" "$work/allowed/src" 2>&1) || status=$?
if ((status != 0)); then
    echo "FAIL: what the layers allow is rejected: $output" >&2
    failed=1
fi

# The faults, each where the check must name it: FILE, the text added to it, and what the
# check's message holds (its line in the file unless given).
faults=(
    'machine/macro.cpp|#define H "hosts/sdl/sdl_host.hpp"
#include H|src/machine/macro.cpp:2:'
    'machine/comment.cpp|#/**/include "race/race.hpp"|'
    'machine/digraph.cpp|%:include "race/race.hpp"|'
    'machine/continued.cpp|#include \
"race/race.hpp"|'
    'machine/angled.cpp|#include <race/race.hpp>|'
    'machine/indented.cpp|    #  include"game/game.hpp"|'
    'machine/relative.cpp|#include "../race/race.hpp"|'
    'machine/header.h|#include "game/game.hpp"|'
    'machine/unit.cc|#include "screens/screens.hpp"|'
    'machine/inline.inl|#include "race/race.hpp"|'
    'machine/guarded.cpp|#ifdef __EMSCRIPTEN__
#include "replays/replay.hpp"
#endif|src/machine/guarded.cpp:2:'
    'game/neighbour.cpp|#include "race.hpp"|'
    'race/fixture.cpp|#include "headless_game.hpp"|'
    'hosts/pacing/sdl_keys.cpp|#include <hosts/sdl/keymap.hpp>|'
    'machine/sdl.cpp|#include <SDL.h>|'
    'race/emscripten.cpp| #include <emscripten.h>|'
    'machine/sdl_call.cpp|int started = SDL_Init (0);|'
    'race/em_call.cpp|void alert() { EM_ASM(alert(1)); }|'
    'game/CMakeLists.txt|target_link_libraries(rr_game PUBLIC rr_hosts_sdl)|rr_game (layer game) may not link rr_hosts_sdl'
    'records/CMakeLists.txt|find_package(SDL2 REQUIRED)
target_link_libraries(rr_records PRIVATE SDL2::SDL2)|rr_records (layer records) may not link SDL2::SDL2'
    'race/CMakeLists.txt|target_link_libraries(rr_race PRIVATE rr_headless_game)|rr_race (layer race) may not link rr_headless_game'
    'newroom/thing.cpp|int thing;|src/newroom/: a folder of no layer'
    'hosts/loose.cpp|int loose;|src/hosts/loose.cpp: in no layer'
)
copy faulty
for fault in "${faults[@]}"; do
    IFS='|' read -rd '' file text where <<<"$fault" || true
    where=${where%$'\n'}
    if [[ -z $where ]]; then
        lines=0
        [[ ! -f $work/faulty/src/$file ]] || lines=$(wc -l <"$work/faulty/src/$file")
        where=src/$file:$((lines + 1)):
    fi
    add faulty "$file" "$text"
    wheres+=("$where")
done
status=0
output=$(bash "$check" "$work/faulty/src" 2>&1) || status=$?
if ((status == 0)); then
    echo "FAIL: the faulty tree passes" >&2
    failed=1
fi
for where in "${wheres[@]}"; do
    if [[ $output != *"$where"* ]]; then
        echo "FAIL: no fault named at '$where'" >&2
        failed=1
    fi
done
((failed)) && echo "the check's output on the faulty tree: $output" >&2

((failed)) || echo PASS
exit "$failed"
