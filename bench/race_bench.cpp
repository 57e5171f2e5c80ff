#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_game.hpp"
#include "race/race.hpp"

namespace rr::bench {

namespace {

// A whole race won by dodging, which runs all its rows without a hit and so without a tone
// to wait out; its time divided by the passes that polled a key. Each pass polls once, and
// the headless host's pacing is a jump in virtual time, so this is the cost of a pass
// without its wait. The few passes that end a row poll nothing and are counted in.
void BM_RacePass(benchmark::State& state) {
    BenchGame b;
    b.type_each_frame([&b] { return autopilot::dodge(b.game.race); });
    std::int64_t passes = 0;
    for (auto _ : state) {
        b.start_race();
        const std::int64_t first_frame = b.host.frame();
        const auto start = std::chrono::steady_clock::now();
        const RaceOutcome outcome = run_race(b.game);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        passes = b.host.frame() - first_frame;
        if (outcome != RaceOutcome::won) state.SkipWithError("the dodging car was hit");
        state.SetIterationTime(took.count() / static_cast<double>(passes));
    }
    state.counters["passes"] = static_cast<double>(passes);
}
BENCHMARK(BM_RacePass)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace rr::bench
