#!/usr/bin/env bash
# Checks that the layers point one way: entry points, then screens, race, game and the
# machine; each host implements the machine's seam and knows nothing of the game. SDL stays
# inside the desktop host and emscripten inside the browser's.
#   tools/check-layers.sh [SOURCE_FOLDER]   (src/ beside this script unless given)
# It reads what the compiler and CMake read:
# - the includes as the preprocessor follows them (g++ -M over every C and C++ file, headers
#   too, once as each edition's compiler sees it), so that macros, comments, digraphs and
#   continued lines in a directive change nothing. Only the source folder is on the include
#   path: one of our headers found only elsewhere reaches a layer through a folder no layer
#   may use;
# - the links between the targets, from CMake's graph of a scratch configure of the tree;
# - the names of SDL and emscripten in the code itself, comments aside.
# Every folder under the source folder belongs to a layer of the table below, and a subfolder
# to the layer of its folder.
set -euo pipefail
src=$(cd "${1:-$(dirname "$0")/../src}" && pwd)
root=${src%/*}

# The folders each layer may use, besides the standard library and the system's.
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
    [desktop]="machine game race screens records replays settings hosts/input hosts/picture
               hosts/sound hosts/pacing hosts/sdl desktop"
    [web]="machine game race screens records replays settings hosts/input hosts/picture
           hosts/sound hosts/pacing hosts/web web"
    [board]="machine game race screens replays records hosts/headless board"
)
# Where the system's headers and libraries of SDL and emscripten may be used.
sdl_layers="hosts/sdl"
emscripten_layers="hosts/web web"
# The predefined macros of each edition, so that an include behind #ifdef is read too: the
# desktop as built here, the browser, Windows (the processor's own, for the system's headers).
editions=(
    ""
    "-U__linux__ -U__unix__ -D__EMSCRIPTEN__ -D__wasm__"
    "-U__linux__ -U__unix__ -D_WIN32 -D_WIN64"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
    echo "$*" >&2
    status=1
}

# The table for awk: a layer, then the layers it may use.
table=$work/table
for layer in "${!allowed[@]}"; do
    # shellcheck disable=SC2086 # one word for each layer
    echo "$layer" ${allowed[$layer]}
done >"$table"

# The layer of a path under the source folder: its longest folder in the table, or nothing.
layer_of() {
    local path=$1 candidate
    layer=
    for candidate in "${!allowed[@]}"; do
        if [[ $path == "$candidate" || $path == "$candidate"/* ]] && ((${#candidate} > ${#layer})); then
            layer=$candidate
        fi
    done
}

# Every folder belongs to a layer, or holds the folders of layers (as hosts/ does).
while IFS= read -r folder; do
    layer_of "$folder"
    [[ -n $layer ]] && continue
    rooms=0
    for layer in "${!allowed[@]}"; do [[ $layer != "$folder"/* ]] || rooms=1; done
    ((rooms)) || fail "src/$folder/: a folder of no layer: name it in the table of tools/check-layers.sh"
done < <(cd "$src" && find . -mindepth 1 -type d -printf '%P\n' | sort)

# Every C and C++ file, by any of the compilers' extensions, in a folder of a layer.
sources=()
declare -A layer_of_source=()
while IFS= read -r file; do
    sources+=("$file")
    layer_of "$file"
    layer_of_source[$file]=$layer
    if [[ -z $layer ]]; then
        fail "src/$file: in no layer's folder: move it into one"
    fi
done < <(cd "$src" && find . -type f -regextype posix-extended \
    -iregex '.*\.(c|cc|cp|cpp|cxx|c\+\+|h|hh|hp|hpp|hxx|h\+\+|inl|inc|ipp|ixx|tpp|tcc|cppm)' \
    -printf '%P\n' | sort)

# The names of our own headers (the source folder's, the tests' fixture's, the tools'), build
# folders aside: one of them included from a layer and not found there comes through another
# folder's include path.
(cd "$root" && find . \( -name .git -o -path './build*' -o -name node_modules \) -prune \
    -o -type f -regextype posix-extended -iregex '.*\.(h|hh|hpp|hxx|inl|ipp|tpp)' -printf '%f\n') |
    sort -u >"$work/ours"

# The includes: each file's dependencies in each edition, missing headers (the other
# editions' system headers) named as written.
mkdir "$work/deps"
for i in "${!editions[@]}"; do
    echo "${editions[$i]}" >"$work/deps/$i"
done
# shellcheck disable=SC2016 # the script of each batch, run by sh
# Each file named as C++ on its own: with one -x c++ before them all, g++ passed a .inl that
# came after a .h to the linker, unread.
(cd "$src" && printf '%s\0' "${sources[@]}" | xargs -0 -r -n 8 -P 8 sh -c '
    for file in "$@"; do set -- "$@" -x c++ "$file"; shift; done
    for edition in "$0"/?; do
        g++ -std=c++20 -M -MG $(cat "$edition") -I . "$@" 2>/dev/null \
            >"$(mktemp "$edition.XXXXXX")" || true
    done' "$work/deps")
rm "$work"/deps/?
(cd "$src" && find . -type f -printf '%P\n') >"$work/files"

# What both awk passes share: the layer table read into may[], the layer a path belongs to
# (its longest listed folder), and whether a word is in a list.
layer_awk='
function read_table(line, n, w, i) {
    while ((getline line < table) > 0) {
        n = split(line, w, " ")
        for (i = 2; i <= n; i++) may[w[1]] = may[w[1]] " " w[i]
    }
}
function layer_of(path, best, l) {
    best = ""
    for (l in may)
        if ((path == l || index(path, l "/") == 1) && length(l) > length(best)) best = l
    return best
}
function listed(word, list, n, w, i) {
    n = split(list, w, " ")
    for (i = 1; i <= n; i++) if (w[i] == word) return 1
    return 0
}'
# One line for each dependency a layer may not have: file, edition, what, the dependency.
awk -v ours="$work/ours" -v files="$work/files" -v root="$root" -v table="$table" -v sdl="$sdl_layers" -v em="$emscripten_layers" "$layer_awk"'
function normal(path, parts, n, i, out, k) {
    n = split(path, parts, "/")
    k = 0
    for (i = 1; i <= n; i++) {
        if (parts[i] == "." || (parts[i] == "" && i > 1)) continue
        if (parts[i] == ".." && k > 0 && out[k] != ".." && out[k] != "") { k--; continue }
        out[++k] = parts[i]
    }
    path = ""
    for (i = 1; i <= k; i++) path = path (i > 1 ? "/" : "") out[i]
    return path
}
BEGIN {
    read_table()
    while ((getline line < ours) > 0) our[line] = 1
    while ((getline line < files) > 0) exists[line] = 1
}
{
    edition = FILENAME
    sub(/.*\//, "", edition)
    sub(/\..*/, "", edition)
    rule = rule $0
    if (sub(/\\$/, "", rule)) next
    sub(/^[^:]*: */, "", rule)
    n = split(rule, dep, " ")
    rule = ""
    file = normal(dep[1])
    layer = layer_of(file)
    if (layer == "") next
    for (i = 2; i <= n; i++) {
        d = normal(dep[i])
        base = d
        sub(/.*\//, "", base)
        what = ""
        if (d ~ /(^|\/)SDL2?\// || base ~ /^SDL.*\.h$/) {
            if (!listed(layer, sdl)) what = "SDL"
        } else if (d ~ /(^|\/)emscripten([\/.]|$)/) {
            if (!listed(layer, em)) what = "emscripten"
        } else if (d ~ /^\.\.\// || index(d, root "/") == 1) {
            what = "from outside the source folder"
        } else if (d ~ /^\//) {
            continue
        } else if (d in exists) {
            to = layer_of(d)
            if (to == "") what = "in no layer"
            else if (!listed(to, may[layer])) what = "layer " to
        } else if (base in our) {
            what = "not beside it nor under the source folder: through another include path"
        }
        if (what != "" && !((file, d) in told)) {
            told[file, d] = 1
            print file "\t" edition "\t" what "\t" d
        }
    }
}' "$work"/deps/* >"$work/faults"

# The line of FILE that brings in DEPENDENCY, with the preprocessor's line markers: the
# directive after which the first header whose tree holds it was entered. Missing headers are
# stood in for by empty ones.
stubs=$work/stubs
include_line() {
    local file=$1 edition=$2 dependency=$3
    # shellcheck disable=SC2086 # the edition's options, one word each
    (cd "$src" && g++ -x c++ -std=c++20 -E $edition -I . -idirafter "$stubs" "$file" 2>/dev/null) |
        awk -v file="$file" -v dep="$dependency" -v stubs="$stubs/" -v src="$src/" '
        function normal(path, parts, n, i, out, k) {
            if (index(path, stubs) == 1) path = substr(path, length(stubs) + 1)
            if (index(path, src) == 1) path = substr(path, length(src) + 1)
            n = split(path, parts, "/")
            k = 0
            for (i = 1; i <= n; i++) {
                if (parts[i] == "." || (parts[i] == "" && i > 1)) continue
                if (parts[i] == ".." && k > 0 && out[k] != "..") { k--; continue }
                out[++k] = parts[i]
            }
            path = ""
            for (i = 1; i <= k; i++) path = path (i > 1 ? "/" : "") out[i]
            return path
        }
        /^# [0-9]+ "/ {
            name = $3
            gsub(/"/, "", name)
            name = normal(name)
            if ($4 == 1) {
                depth++
                if (depth == 1) child = name
                if (name == dep) found = 1
            } else if ($4 == 2) {
                depth--
                if (depth == 0 && name == file && found) { print $2 - 1, child; exit }
            }
        }' |
        while read -r line child; do
            # A directive continued over several lines is named by its first.
            while ((line > 1)) && sed -n "$((line - 1))p" "$src/$file" | grep -q '\\$'; do
                line=$((line - 1))
            done
            echo "$line $child"
        done
}
if [[ -s $work/faults ]]; then
    while IFS= read -r name; do
        [[ $name == /* || $name == *..* || -e $src/$name ]] && continue
        mkdir -p "$(dirname "$stubs/$name")" && : >"$stubs/$name"
    done < <(cut -f4 "$work/faults" | sort -u)
    mkdir -p "$stubs"
    # One fault for each directive: the header it names, and what that brings in.
    declare -A told=()
    while IFS=$'\t' read -r file edition what dependency; do
        read -r line child < <(include_line "$file" "${editions[$edition]}" "$dependency") || true
        [[ -z ${told[$file:$line]:-} ]] || continue
        told[$file:$line]=1
        layer_of "$file"
        if [[ -z $child || $child == "$dependency" ]]; then
            fail "src/$file:${line:-1}: layer $layer may not include $dependency ($what)"
        else
            fail "src/$file:${line:-1}: layer $layer may not include $child, which brings in $dependency ($what)"
        fi
    done <"$work/faults"
fi

# The names of SDL's and emscripten's interfaces, in the code without its comments.
for file in "${sources[@]}"; do
    echo "$file ${layer_of_source[$file]}"
done >"$work/layers"
mkdir "$work/code"
# shellcheck disable=SC2016 # the script of each batch, run by sh
(cd "$src" && printf '%s\0' "${sources[@]}" | xargs -0 -r -n 16 -P 8 sh -c '
    for file in "$@"; do set -- "$@" -x c++ "$file"; shift; done
    g++ -fpreprocessed -dD -E "$@" 2>/dev/null >"$(mktemp "$0/XXXXXX")" || true' "$work/code")
awk -v layers="$work/layers" -v sdl=" $sdl_layers " -v em=" $emscripten_layers " '
BEGIN { while ((getline line < layers) > 0) { split(line, w, " "); layer[w[1]] = " " w[2] " " } }
/^# [0-9]+ "/ { file = $3; gsub(/"/, "", file); line = $2 - 1; next }
{ line++ }
/(^|[^A-Za-z0-9_])SDL[A-Z0-9]*_/ && !index(sdl, layer[file]) {
    print "src/" file ":" line ": SDL belongs in" sdl ": " $0
}
/(^|[^A-Za-z0-9_])(EM_JS|EM_ASM|EMSCRIPTEN_|emscripten_)/ && !index(em, layer[file]) {
    print "src/" file ":" line ": emscripten belongs in" em ": " $0
}' "$work"/code/* >"$work/confined"
if [[ -s $work/confined ]]; then
    fail "$(cat "$work/confined")"
fi

# The links, from a configure of the tree in a scratch folder with CMake's file interface
# asked for the targets' folders and its graph for their links. A build tool (an executable)
# run to make sources is no link.
build=$work/cmake
mkdir -p "$build/.cmake/api/v1/query"
: >"$build/.cmake/api/v1/query/codemodel-v2"
if ! cmake -S "$root" -B "$build" -DROADRUMBLER_TESTS=OFF --graphviz="$build/links.dot" \
    >"$work/configure.log" 2>&1; then
    cat "$work/configure.log" >&2
    fail "the tree does not configure: its links are not checked"
    exit "$status"
fi
cat >"$work/targets.cmake" <<'EOF'
file(GLOB model "${build}/.cmake/api/v1/reply/codemodel-v2-*.json")
file(READ "${model}" json)
string(JSON targets GET "${json}" configurations 0 targets)
string(JSON count LENGTH "${targets}")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON name GET "${targets}" ${i} name)
    string(JSON folder GET "${targets}" ${i} directoryIndex)
    string(JSON source GET "${json}" configurations 0 directories ${folder} source)
    message("${name} ${source}")
endforeach()
EOF
cmake -Dbuild="$build" -P "$work/targets.cmake" 2>"$work/targets"
awk -v table="$table" -v sdl="$sdl_layers" -v targets="$work/targets" "$layer_awk"'
BEGIN {
    read_table()
    while ((getline line < targets) > 0) {
        split(line, w, " ")
        folder[w[1]] = w[2]
    }
}
/^ *"node[0-9]+" \[ label = / {
    name = $0
    sub(/^[^=]*= "/, "", name)
    sub(/".*/, "", name)
    if ($0 ~ /shape = egg/) tool[name] = 1
}
/^ *"node[0-9]+" -> "node[0-9]+".* \/\/ / {
    edge = $0
    sub(/.*\/\/ /, "", edge)
    split(edge, end, " -> ")
    from = end[1]
    to = end[2]
    if (!(from in folder) || folder[from] !~ /^src\//) next
    layer = layer_of(substr(folder[from], 5))
    if (to in tool) next
    what = ""
    if (to ~ /^SDL2?::/) {
        if (!listed(layer, sdl)) what = "SDL"
    } else if (to in folder) {
        if (folder[to] !~ /^src\//) what = "a target from outside the source folder"
        else {
            into = layer_of(substr(folder[to], 5))
            if (!listed(into, may[layer])) what = "layer " into
        }
    }
    if (what != "")
        print folder[from] "/CMakeLists.txt: " from " (layer " layer ") may not link " to " (" what ")"
}' "$build/links.dot" >"$work/links"
if [[ -s $work/links ]]; then
    fail "$(cat "$work/links")"
fi

exit "$status"
