#!/usr/bin/env bash
# Checks the style (tools/check-style.sh), then builds the game and runs every test: unit
# and screen tests, the end-to-end tests in a real window under Xvfb, then the unit and
# screen tests again under the address and undefined-behaviour sanitizers, and last the
# machine's operations and the replay reader under a fuzzer for a bounded time.
# The browser edition is built and played in Chromium with the first tests. The Windows and
# 64-bit ARM builds, and the sanitizer and fuzzing builds, are made while the first tests run;
# the Windows and ARM ones are tested under wine and qemu-user after the package.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each step's start, in seconds since the run began, for seeing where the time goes.
step() { echo "== $1 (at ${SECONDS} s)"; }
step "packages and style"
tools/deps.sh test
tools/check-style.sh
jobs=$(nproc)

# Every build of the game here treats the compiler's warnings as errors, the cross and the
# browser builds' scripts too.
werror=-DROADRUMBLER_WERROR=ON
export ROADRUMBLER_WERROR=ON
# The builds of the later steps, each also run by its own step, where it then finds nothing
# left to do.
build_sanitize() {
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROADRUMBLER_SANITIZE=ON "$werror" >/dev/null
    cmake --build build-sanitize -j"$jobs" --target roadrumbler_tests
}
build_fuzz() {
    cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DROADRUMBLER_FUZZ=ON -DROADRUMBLER_TESTS=OFF "$werror" >/dev/null
    cmake --build build-fuzz -j"$jobs" --target machine_fuzz replay_fuzz
}
later_builds() {
    tools/windows.sh --tests
    tools/arm64.sh --tests
    build_sanitize
    build_fuzz
}

step "build and ctest"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo "$werror" >/dev/null
cmake --build build-test -j"$jobs"
# The tests mostly wait on windows, pages and sounds: meanwhile the later steps' builds use
# the processor time they leave, at idle priority, so that the tests always come first.
export -f later_builds build_sanitize build_fuzz
export jobs werror
setsid chrt --idle 0 bash -c 'set -euo pipefail; later_builds' </dev/null >build-test/later-builds.log 2>&1 &
later=$!
# A failing test ends the run: the builds with it.
trap 'kill -- -"$later" 2>/dev/null || true' EXIT
(cd build-test && ctest --output-on-failure -j"$jobs" -E '^web\.browser$')
step "the later steps' builds"
if ! wait "$later"; then
    tail -n 40 build-test/later-builds.log >&2
    echo "the builds made during the tests failed: the log is build-test/later-builds.log" >&2
    exit 1
fi
# The browser test last, alone on a machine at rest: it measures the page's frames and
# processor time against its budgets.
step "browser test"
(cd build-test && ctest --output-on-failure -j"$jobs" -R '^web\.browser$')

# The Debian package, built as the README says, held to lintian and unpacked.
step "Debian package"
tools/test-package.sh

# The other platforms: the Windows edition under wine, the 64-bit ARM package under qemu-user.
step "Windows under wine"
tests/windows/wine_test.sh
step "arm64 under qemu-user"
tests/arm64/qemu_test.sh

step "sanitizers"
build_sanitize
(cd build-sanitize && ctest --output-on-failure -j"$jobs" -LE "e2e|web")

# libFuzzer with clang's sanitizers: the machine's operations for FUZZ_SECONDS (45 by default)
# from the inputs kept in build-fuzz/corpus and tests/fuzz/regressions, and at the same time
# the replay reader for REPLAY_FUZZ_SECONDS (20 by default) from the corpus's replays. A crash
# leaves its input in build-fuzz/.
step "fuzzing"
build_fuzz
mkdir -p build-fuzz/corpus build-fuzz/replay-corpus
cp tests/replays/*.replay build-fuzz/replay-corpus/
declare -A fuzz_pid fuzz_log=([machine_fuzz]=build-fuzz/fuzz.log [replay_fuzz]=build-fuzz/replay-fuzz.log)
build-fuzz/bin/machine_fuzz -max_total_time="${FUZZ_SECONDS:-45}" -artifact_prefix=build-fuzz/ \
    build-fuzz/corpus tests/fuzz/regressions >"${fuzz_log[machine_fuzz]}" 2>&1 &
fuzz_pid[machine_fuzz]=$!
build-fuzz/bin/replay_fuzz -max_total_time="${REPLAY_FUZZ_SECONDS:-20}" -timeout=20 \
    -artifact_prefix=build-fuzz/ build-fuzz/replay-corpus >"${fuzz_log[replay_fuzz]}" 2>&1 &
fuzz_pid[replay_fuzz]=$!
failed=
for fuzzer in machine_fuzz replay_fuzz; do
    if wait "${fuzz_pid[$fuzzer]}"; then
        grep '^Done' "${fuzz_log[$fuzzer]}"
    else
        tail -n 30 "${fuzz_log[$fuzzer]}"
        echo "$fuzzer failed: the input is in build-fuzz/, the log in ${fuzz_log[$fuzzer]}" >&2
        failed=yes
    fi
done
[[ -z $failed ]] || exit 1
step "done"
