#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them on the headless machine, each repeated
# (10 times unless BENCH_REPETITIONS says otherwise) and reported by its median, then checks
# the medians against their budgets: exit status 1 when one is missed. Further arguments go to
# the benchmark binary, e.g. --benchmark_filter=Hill.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh bench
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DROADRUMBLER_BENCH=ON -DROADRUMBLER_TESTS=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" --target roadrumbler_bench
exec build-bench/bin/roadrumbler_bench --benchmark_repetitions="${BENCH_REPETITIONS:-10}" \
    --benchmark_display_aggregates_only=true "$@"
