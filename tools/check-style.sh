#!/usr/bin/env bash
# Checks the style the repository keeps: every C++ file as clang-format 14 writes it with
# .clang-format, and every shell script clean under shellcheck. Names each file that is not.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
mapfile -t sources < <(git ls-files '*.cpp' '*.hpp')
clang-format-14 --dry-run --Werror "${sources[@]}" || status=1

# The shell scripts: by their extension, or, with none, by a shell on their first line.
scripts=()
while IFS= read -r file; do
    [[ -f $file ]] || continue
    name=${file##*/}
    if [[ $name == *.sh ]] ||
        { [[ $name != *.* ]] && head -n 1 "$file" | grep -qE '^#!.*[/ ](ba)?sh$'; }; then
        scripts+=("$file")
    fi
done < <(git ls-files)
shellcheck "${scripts[@]}" || status=1

exit "$status"
