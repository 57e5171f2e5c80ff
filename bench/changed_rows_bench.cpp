#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "hosts/picture/changed_rows.hpp"
#include "race_frames.hpp"

namespace rr::bench {

namespace {

// The two ways a host has found the rows to show again, each timed at every frame of a
// whole race won by dodging: comparing every row with its copy, and the finder both hosts
// use, which compares only the rows written since (and their changed columns).
constexpr auto nothing = [](const Screen&, std::vector<std::uint8_t>&) {};

void BM_ChangedRowsEveryRow(benchmark::State& state) {
    std::vector<RowBand> bands;
    race_frames(state, nothing, [&](const Screen& screen, std::vector<std::uint8_t>& shown) {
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
    race_frames(state, nothing, [&](const Screen& screen, std::vector<std::uint8_t>& shown) {
        return finder.find(screen, shown, false).size();
    });
}
BENCHMARK(BM_ChangedRowsFinder)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace rr::bench
