#!/usr/bin/env bash
# The 64-bit ARM build under qemu-user: cross-builds the package and the unit tests
# (tools/arm64.sh --tests), runs the unit tests and verifies the replay corpus, then holds the package to the same checks
# as the native one (tools/test-package.sh arm64). Prints how long each part took.
set -euo pipefail
cd "$(dirname "$0")/../.."
started=$SECONDS
tools/arm64.sh --tests
built=$SECONDS
# The soak test's million keys prove nothing more on an emulated processor than on the native
# one, in a minute of emulation; the picture tools' tests start the tools as programs, which
# only the native build can.
for suite in roadrumbler_tests roadrumbler_sdl_tests roadrumbler_desktop_tests; do
    log=build-arm64/$suite.log
    if ! SDL_AUDIODRIVER=dummy qemu-aarch64-static "build-arm64/bin/$suite" --gtest_brief=1 \
        --gtest_filter=-Soak.* >"$log" 2>&1; then
        cat "$log" >&2
        echo "FAIL: $suite under qemu-user" >&2
        exit 1
    fi
    echo "$suite: $(grep -E '^\[==========\]' "$log" | tail -1)"
done
bash tests/replays/check_corpus.sh build-arm64/bin/replay_verifier qemu-aarch64-static \
    >build-arm64/replays.log 2>&1 || {
    cat build-arm64/replays.log >&2
    echo "FAIL: the replay corpus under qemu-user" >&2
    exit 1
}
echo "replays: $(wc -l <build-arm64/replays.log) files of the corpus verified, as on the other builds"
tested=$SECONDS
tools/test-package.sh arm64
echo "seconds: build $((built - started)), unit tests $((tested - built)), package $((SECONDS - tested))"
echo "PASS"
