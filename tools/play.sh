#!/usr/bin/env bash
# Builds the game and runs it with the options given (tools/play.sh --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DROADRUMBLER_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target roadrumbler
exec build/bin/roadrumbler "$@"
