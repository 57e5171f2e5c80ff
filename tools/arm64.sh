#!/usr/bin/env bash
# Cross-builds the Debian package for 64-bit ARM Linux, build-arm64/roadrumbler_VERSION-1_arm64.deb,
# with Debian's cross compiler against Debian's arm64 libraries; the build's own tools (the
# font table, the icons) run under qemu-user. With --tests, builds the unit tests too, which
# list their cases only when they run (under qemu-user too).
set -euo pipefail
cd "$(dirname "$0")/.."
tests=OFF
[[ ${1:-} != --tests ]] || tests=ON
tools/deps.sh arm64
cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
    -DCMAKE_BUILD_TYPE=Release -DROADRUMBLER_TESTS="$tests" -DROADRUMBLER_DEBIAN_PACKAGE=ON \
    -DROADRUMBLER_WERROR="${ROADRUMBLER_WERROR:-OFF}" \
    -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >/dev/null
cmake --build build-arm64 -j"$(nproc)" >/dev/null
rm -f build-arm64/*.deb
(cd build-arm64 && cpack -G DEB >cpack.log 2>&1) || {
    cat build-arm64/cpack.log >&2
    exit 1
}
ls build-arm64/*.deb
