#!/usr/bin/env bash
# Runs the headless verifier over the corpus and compares each line with expected.txt: every
# build of the game must give the same outcome and the same final state for every replay.
# Usage: check_corpus.sh VERIFIER [RUNNER...] (a runner such as node, qemu-aarch64 or wine
# goes before the verifier). BENCH=N also prints the median verifying time of each file.
set -euo pipefail
verifier=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
bench=()
[[ -n "${BENCH:-}" ]] && bench=(--bench "$BENCH")

failed=0
while IFS=$'\t' read -r file expected; do
    [[ $file == \#* || -z $file ]] && continue
    line=$("$@" "$verifier" "${bench[@]}" "$here/$file") && status=0 || status=$?
    if ((status != 0)); then
        echo "FAIL: $file: exit status $status: \"$line\"" >&2
        failed=1
        continue
    fi
    got=${line%, *ms}
    [[ -n "${BENCH:-}" ]] || got=$line
    if [[ $got != "$expected" ]]; then
        echo "FAIL: $file gives \"$got\", expected \"$expected\"" >&2
        failed=1
    else
        echo "$file: $line"
    fi
done <"$here/expected.txt"
exit "$failed"
