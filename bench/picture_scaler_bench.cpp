#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench_game.hpp"
#include "hosts/picture/changed_rows.hpp"
#include "hosts/picture/frame_convert.hpp"
#include "hosts/picture/picture_scaler.hpp"
#include "race/race.hpp"

namespace rr::bench {

namespace {

using Seconds = std::chrono::duration<double>;

// The shown picture's rows that each frame of a race won by dodging changes, drawn as the
// page draws them, at the picture sizes of the windows the page is measured at.
void BM_ScalerRaceFrames(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const auto way =
        state.range(2) ? PictureScaler::Across::fastest : PictureScaler::Across::portable;
    PictureScaler scaler(w, h, false, way);
    std::vector<std::uint32_t> strip(static_cast<std::size_t>(w) * h);
    std::vector<std::uint8_t> shown(screen_width * screen_height);
    ChangedRows changed(16);
    BenchGame b;
    Seconds took{};
    std::int64_t frames = 0;
    b.type_each_frame([&] {
        const auto& bands = changed.find(b.m.screen(), shown, false);
        const auto colours = rgba_bytes_palette(b.m.screen().palette());
        const auto start = std::chrono::steady_clock::now();
        for (const RowBand& band : bands) {
            const PictureScaler::Rows rows = scaler.reach(band.first, band.last);
            scaler.draw_rows(shown.data(), colours, strip.data(), w, rows);
        }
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
BENCHMARK(BM_ScalerRaceFrames)
    ->ArgNames({"w", "h", "fastest"})
    ->Args({981, 736, 1})
    ->Args({981, 736, 0})
    ->Args({1397, 1048, 1})
    ->Args({1397, 1048, 0})
    ->Args({1169, 877, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace rr::bench
