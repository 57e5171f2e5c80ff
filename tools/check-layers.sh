#!/usr/bin/env bash
# Checks that includes point one way: entry points, then screens, race, game and the
# machine; each host implements the machine's seam and knows nothing of the game. SDL stays
# inside the desktop host and emscripten inside the browser's.
set -euo pipefail
cd "$(dirname "$0")/../src"

# The folders each layer may include from, besides the standard library.
declare -A allowed=(
    [machine]="machine"
    [game]="machine game"
    [race]="machine game race"
    [screens]="machine game race screens"
    [records]="machine game records"
    [replays]="machine game race screens hosts/common replays"
    [hosts/common]="machine hosts/common"
    [hosts/headless]="machine hosts/headless"
    [hosts/sdl]="machine hosts/common hosts/sdl"
    [hosts/web]="machine hosts/common hosts/web"
)

status=0
for layer in "${!allowed[@]}"; do
    [[ -d $layer ]] || continue
    while IFS=: read -r file line include; do
        folder=$(dirname "$include")
        ok=0
        for a in ${allowed[$layer]}; do [[ $folder == "$a" ]] && ok=1; done
        if ((!ok)); then
            echo "$file:$line: $layer may not include $include" >&2
            status=1
        fi
    done < <(grep -rnoE '^#include "[^"]+"' "$layer" --include='*.?pp' | sed -E 's/#include "([^"]+)"/\1/')
done

check_confined() { # pattern, the only folders where it may appear
    local pattern=$1
    shift
    local excludes=()
    for f in "$@"; do excludes+=(":!$f"); done
    if git grep -nE "$pattern" -- . "${excludes[@]}" >&2; then
        echo "the lines above belong in ${*}" >&2
        status=1
    fi
}
check_confined '#include <SDL|SDL_[A-Za-z]+\(' hosts/sdl
check_confined '#include <emscripten|EM_JS|EM_ASM' hosts/web web

exit "$status"
