#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench_game.hpp"
#include "hosts/picture/changed_rows.hpp"
#include "race/race.hpp"

namespace rr::bench {

namespace {

using Seconds = std::chrono::duration<double>;

// The two ways a host has found the rows to show again, each timed at every frame of a
// whole race won by dodging: comparing every row with its copy, and the finder both hosts
// use, which compares only the rows written since (and their changed columns).
template <typename Find>
void race_frames(benchmark::State& state, Find find) {
    BenchGame b;
    std::vector<std::uint8_t> shown(screen_width * screen_height);
    Seconds took{};
    std::int64_t frames = 0;
    b.type_each_frame([&] {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(find(b.m.screen(), shown));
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

void BM_ChangedRowsEveryRow(benchmark::State& state) {
    std::vector<RowBand> bands;
    race_frames(state, [&](const Screen& screen, std::vector<std::uint8_t>& shown) {
        bands.clear();
        for (int y = 0; y < screen_height; ++y) {
            const std::size_t at = static_cast<std::size_t>(y) * screen_width;
            if (std::memcmp(screen.data() + at, shown.data() + at, screen_width) == 0) continue;
            std::memcpy(shown.data() + at, screen.data() + at, screen_width);
            if (!bands.empty() && y - bands.back().last <= 8)
                bands.back().last = y;
            else
                bands.push_back({y, y, 0, screen_width - 1});
        }
        return bands.size();
    });
}
BENCHMARK(BM_ChangedRowsEveryRow)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_ChangedRowsFinder(benchmark::State& state) {
    ChangedRows finder(8);
    race_frames(state, [&](const Screen& screen, std::vector<std::uint8_t>& shown) {
        return finder.find(screen, shown, false).size();
    });
}
BENCHMARK(BM_ChangedRowsFinder)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace rr::bench
