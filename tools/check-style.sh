#!/usr/bin/env bash
# Checks the style the repository keeps: every C and C++ file as clang-format 14 writes it
# with .clang-format, every shell script clean under shellcheck, and every JavaScript file
# clean under ESLint and as Prettier writes it (tools/lint/: the two installed there by npm
# from its lock file). Names each file that is not.
#   tools/check-style.sh [--format-js]   (--format-js: lays out the JavaScript as Prettier
#                                         writes it, and checks nothing)
# The files are the tree's own, found on disk, builds and installed packages aside: an
# exported tree that is no git checkout is checked alike. No tool reads standard input.
set -euo pipefail
cd "$(dirname "$0")/.."
exec </dev/null
format_js=false
case ${1:-} in
"") ;;
--format-js) format_js=true ;;
*)
    echo "usage: tools/check-style.sh [--format-js]" >&2
    exit 2
    ;;
esac

mapfile -t files < <(find . \( -name .git -o -path './build*' -o -name node_modules \) -prune \
    -o -type f -printf '%P\n' | LC_ALL=C sort)
# with PATTERN: the files whose path matches the extended regular expression.
with() { printf '%s\n' "${files[@]}" | grep -E "$1" || true; }

status=0
mapfile -t sources < <(with '\.(c|cc|cpp|cxx|h|hh|hpp|hxx|inl)$')
if ! $format_js && ((${#sources[@]})); then
    clang-format-14 --dry-run --Werror "${sources[@]}" || status=1
fi

# The shell scripts: by their extension, or, with none, by a shell on their first line.
scripts=()
for file in "${files[@]}"; do
    name=${file##*/}
    if [[ $name == *.sh ]] ||
        { [[ $name != *.* ]] && head -n 1 "$file" | grep -qE '^#!.*[/ ](ba)?sh$'; }; then
        scripts+=("$file")
    fi
done
if ! $format_js && ((${#scripts[@]})); then
    shellcheck "${scripts[@]}" || status=1
fi

# The JavaScript. The service worker is a template that CMake fills in: its list of files
# stands in as an object for the two tools, and is put back after them.
lint=tools/lint
template=src/web/service_worker.js
stand_in="{ '@SITE_FILES@': '' }"
filled() { sed "s/@SITE_FILES@/$stand_in/" "$template"; }
emptied() { sed "s/$stand_in/@SITE_FILES@/"; }
mapfile -t scripts < <(with '\.(js|mjs|cjs)$')
if ((${#scripts[@]})); then
    if [[ ! -x $lint/node_modules/.bin/eslint || $lint/package-lock.json -nt $lint/node_modules/.package-lock.json ]]; then
        (cd "$lint" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
    fi
    eslint=("$lint/node_modules/.bin/eslint" --config "$lint/eslint.config.mjs" --no-warn-ignored)
    prettier=("$lint/node_modules/.bin/prettier" --config "$lint/prettier.json" --no-editorconfig)
    plain=()
    for file in "${scripts[@]}"; do [[ $file == "$template" ]] || plain+=("$file"); done
    if $format_js; then
        "${prettier[@]}" --write --log-level warn "${plain[@]}"
        if [[ -f $template ]]; then
            filled | "${prettier[@]}" --stdin-filepath "$template" | emptied >"$template.new"
            mv "$template.new" "$template"
        fi
        exit 0
    fi
    "${eslint[@]}" "${plain[@]}" || status=1
    "${prettier[@]}" --check --log-level warn "${plain[@]}" || status=1
    if [[ -f $template ]]; then
        filled | "${eslint[@]}" --stdin --stdin-filename "$template" || status=1
        if ! filled | "${prettier[@]}" --stdin-filepath "$template" | emptied | cmp -s - "$template"; then
            echo "[warn] $template: not as Prettier writes it" >&2
            status=1
        fi
    fi
fi

exit "$status"
