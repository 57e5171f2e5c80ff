#!/usr/bin/env bash
# Checks that includes point one way: entry points, then screens, race, game and the
# machine; each host implements the machine's seam and knows nothing of the game. SDL stays
# inside the desktop host and emscripten inside the browser's.
#   tools/check-layers.sh [SOURCE_FOLDER]   (src/ beside this script unless given)
# Every include is read, quoted or angle-bracketed, indented or not, and found as the
# compiler finds it: a quoted one first beside the including file, then under the source
# folder, which is on every target's include path. One that names a header of ours found
# neither way comes through another folder's include path, which no layer may use.
set -euo pipefail
src=${1:-$(dirname "$0")/../src}
cd "$src"

# The folders each layer may include from, besides the standard library.
declare -A allowed=(
    [machine]="machine"
    [game]="machine game"
    [race]="machine game race"
    [screens]="machine game race screens"
    [records]="records"
    [replays]="machine game race screens records replays"
    [settings]="settings"
    [hosts/input]="machine hosts/input"
    [hosts/picture]="machine settings hosts/picture"
    [hosts/sound]="machine hosts/sound"
    [hosts/pacing]="machine hosts/pacing"
    [hosts/headless]="machine hosts/headless"
    [hosts/sdl]="machine settings hosts/input hosts/picture hosts/sound hosts/pacing hosts/sdl"
    [hosts/web]="machine settings hosts/input hosts/picture hosts/sound hosts/pacing hosts/web"
    [board]="machine game race screens replays records hosts/headless board"
)

# The names of the project's own headers: those of the source folder and of the folders
# beside it (the tests' fixture, the tools), build folders aside.
declare -A ours=()
while IFS= read -r header; do
    ours[${header##*/}]=1
done < <(find .. -maxdepth 4 -name '*.hpp' -not -path '../build*' 2>/dev/null)

# Sets `folder` to the folder under the source folder that `name`, included by `file` with
# quotes or angle brackets, comes from: "outside" for one of our headers from elsewhere,
# empty for a header of the system. Plain bash, as it runs for every include.
folder_of() {
    local file=$1 quote=$2 name=$3 path part
    local -a split parts=()
    folder=
    if [[ $quote == '"' && -f ${file%/*}/$name ]]; then
        path=${file%/*}/$name
    elif [[ -f $name ]]; then
        path=$name
    elif [[ -n ${ours[${name##*/}]:-} ]]; then
        folder=outside
        return 0
    else
        return 0
    fi
    IFS=/ read -ra split <<<"$path"
    for part in "${split[@]}"; do
        case $part in
        . | "") ;;
        ..)
            if ((${#parts[@]} == 0)); then
                folder=outside
                return 0
            fi
            unset 'parts[-1]'
            ;;
        *) parts+=("$part") ;;
        esac
    done
    unset 'parts[-1]'
    local IFS=/
    folder="${parts[*]}"
}

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">]'
status=0
for layer in "${!allowed[@]}"; do
    [[ -d $layer ]] || continue
    while IFS=: read -r file line text; do
        [[ $text =~ $include ]] || continue
        folder_of "$file" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
        [[ -z $folder ]] && continue
        ok=0
        for a in ${allowed[$layer]}; do [[ $folder == "$a" ]] && ok=1; done
        if ((!ok)); then
            echo "$file:$line: $layer may not include ${BASH_REMATCH[2]}" >&2
            status=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' "$layer" --include='*.?pp' || true)
done

check_confined() { # pattern, the only folders where it may appear
    local pattern=$1
    shift
    local file rest inside found=0
    while IFS=: read -r file rest; do
        inside=0
        for folder in "$@"; do [[ $file == ./$folder/* ]] && inside=1; done
        if ((!inside)); then
            echo "$file:$rest" >&2
            found=1
        fi
    done < <(grep -rnE "$pattern" . || true)
    if ((found)); then
        echo "the lines above belong in ${*}" >&2
        status=1
    fi
}
check_confined '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]SDL|SDL_[A-Za-z]+\(' hosts/sdl
check_confined '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]emscripten|EM_JS|EM_ASM' hosts/web web

exit "$status"
