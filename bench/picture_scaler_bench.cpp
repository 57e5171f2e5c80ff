#include <benchmark/benchmark.h>

#include <vector>

#include "hosts/picture/changed_rows.hpp"
#include "hosts/picture/frame_convert.hpp"
#include "hosts/picture/picture_scaler.hpp"
#include "race_frames.hpp"

namespace rr::bench {

namespace {

// The shown picture's rows that each frame of a race won by dodging changes, drawn as the
// page draws them, at the picture sizes of the windows the page is measured at.
void BM_ScalerRaceFrames(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const auto way =
        state.range(2) ? PictureScaler::Across::fastest : PictureScaler::Across::portable;
    PictureScaler scaler(w, h, false, way);
    std::vector<std::uint32_t> strip(static_cast<std::size_t>(w) * h);
    ChangedRows changed(16);
    const std::vector<RowBand>* bands = nullptr;
    race_frames(
        state,
        [&](const Screen& screen, std::vector<std::uint8_t>& shown) {
            bands = &changed.find(screen, shown, false);
        },
        [&](const Screen& screen, std::vector<std::uint8_t>& shown) {
            const auto colours = rgba_bytes_palette(screen.palette());
            for (const RowBand& band : *bands)
                scaler.draw_rows(shown.data(), colours, strip.data(), w,
                                 scaler.reach(band.first, band.last));
            return bands->size();
        });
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
