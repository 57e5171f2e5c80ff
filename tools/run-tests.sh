#!/usr/bin/env bash
# Checks the style (tools/check-style.sh), then builds the game and runs every test: unit
# and screen tests, the end-to-end tests in a real window under Xvfb, then the unit and
# screen tests again under the address and undefined-behaviour sanitizers, and last the
# machine's operations and the replay reader under a fuzzer for a bounded time.
# The browser edition is built and played in Chromium with the first tests; the Windows and
# 64-bit ARM builds are cross-built and tested under wine and qemu-user after the package.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each step's start, in seconds since the run began, for seeing where the time goes.
step() { echo "== $1 (at ${SECONDS} s)"; }
step "packages and style"
tools/deps.sh test
tools/check-style.sh
jobs=$(nproc)

step "build and ctest"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-test -j"$jobs"
(cd build-test && ctest --output-on-failure -j"$jobs")

# The Debian package, built as the README says, held to lintian and unpacked.
step "Debian package"
tools/test-package.sh

# The other platforms: the Windows edition under wine, the 64-bit ARM package under qemu-user.
step "Windows under wine"
tests/windows/wine_test.sh
step "arm64 under qemu-user"
tests/arm64/qemu_test.sh

step "sanitizers"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROADRUMBLER_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs" --target roadrumbler_tests
(cd build-sanitize && ctest --output-on-failure -j"$jobs" -LE "e2e|web")

# libFuzzer with clang's sanitizers for FUZZ_SECONDS (45 by default), from the inputs kept in
# build-fuzz/corpus and tests/fuzz/regressions. A crash leaves its input in build-fuzz/.
step "fuzzing"
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DROADRUMBLER_FUZZ=ON -DROADRUMBLER_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target machine_fuzz replay_fuzz
mkdir -p build-fuzz/corpus
if ! build-fuzz/bin/machine_fuzz -max_total_time="${FUZZ_SECONDS:-45}" -artifact_prefix=build-fuzz/ \
    build-fuzz/corpus tests/fuzz/regressions >build-fuzz/fuzz.log 2>&1; then
    tail -n 30 build-fuzz/fuzz.log
    echo "machine_fuzz failed: the input is in build-fuzz/, the log in build-fuzz/fuzz.log" >&2
    exit 1
fi
grep '^Done' build-fuzz/fuzz.log
# The replay reader for REPLAY_FUZZ_SECONDS (20 by default), from the replays of the corpus.
mkdir -p build-fuzz/replay-corpus
cp tests/replays/*.replay build-fuzz/replay-corpus/
if ! build-fuzz/bin/replay_fuzz -max_total_time="${REPLAY_FUZZ_SECONDS:-20}" -timeout=20 \
    -artifact_prefix=build-fuzz/ build-fuzz/replay-corpus >build-fuzz/replay-fuzz.log 2>&1; then
    tail -n 30 build-fuzz/replay-fuzz.log
    echo "replay_fuzz failed: the input is in build-fuzz/, the log in build-fuzz/replay-fuzz.log" >&2
    exit 1
fi
grep '^Done' build-fuzz/replay-fuzz.log
step "done"
