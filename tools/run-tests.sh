#!/usr/bin/env bash
# Builds the game and runs every test: unit and screen tests, the end-to-end tests in a real
# window under Xvfb, then the unit and screen tests again under the address and
# undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh test
jobs=$(nproc)

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-test -j"$jobs"
(cd build-test && ctest --output-on-failure -j"$jobs")

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DROADRUMBLER_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs" --target roadrumbler_tests
(cd build-sanitize && ctest --output-on-failure -j"$jobs" -LE e2e)
