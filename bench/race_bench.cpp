#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench_game.hpp"
#include "race/race.hpp"

namespace rr::bench {

namespace {

int lane_of(const RaceState& race) {
    return static_cast<int>(race.car_x) / 64;
}

bool has_brick(const RaceState& race, int lane) {
    return std::find(race.brick_col.begin(), race.brick_col.end(), static_cast<float>(lane)) !=
           race.brick_col.end();
}

// The arrow toward the nearest lane the current row leaves free, or no key when the car is in
// one: the race then runs all its rows without a hit, and so without a tone to wait out.
KeyCode dodge(const RaceState& race) {
    const int car = lane_of(race);
    for (int d = 0; d < 10; ++d)
        for (const int lane : {car - d, car + d})
            if (lane >= 0 && lane < 10 && !has_brick(race, lane))
                return lane < car ? key_left : lane > car ? key_right : key_none;
    return key_none;
}

// A whole race won by dodging, its time divided by the passes that polled a key. Each pass
// polls once, and the headless host's pacing is a jump in virtual time, so this is the cost
// of a pass without its wait. The few passes that end a row poll nothing and are counted in.
void BM_RacePass(benchmark::State& state) {
    BenchGame b;
    b.host.on_frame([&b](std::int64_t) {
        const KeyCode key = dodge(b.game.race);
        if (!key.empty()) b.m.keys().push(key);
    });
    std::int64_t passes = 0;
    for (auto _ : state) {
        b.restart_race();
        prepare_race(b.game);
        draw_race_screen(b.game);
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
