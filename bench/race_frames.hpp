#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench_game.hpp"
#include "race/race.hpp"

namespace rr::bench {

// Times `timed` at every frame of a whole race won by dodging, `before` first, untimed; both
// are given the screen and a host's copy of what it showed. Each iteration's time is a
// frame's.
template <typename Before, typename Timed>
void race_frames(benchmark::State& state, Before before, Timed timed) {
    BenchGame b;
    std::vector<std::uint8_t> shown(screen_width * screen_height);
    std::chrono::duration<double> took{};
    std::int64_t frames = 0;
    b.type_each_frame([&] {
        before(b.m.screen(), shown);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(timed(b.m.screen(), shown));
        took += std::chrono::steady_clock::now() - start;
        ++frames;
        return autopilot::dodge(b.game.race);
    });
    for (auto _ : state) {
        b.start_race();
        took = {};
        frames = 0;
        if (run_race(b.game) != RaceOutcome::won) state.SkipWithError("the dodging car was hit");
        state.SetIterationTime(took.count() / static_cast<double>(frames));
    }
}

} // namespace rr::bench
