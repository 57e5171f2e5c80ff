#include <benchmark/benchmark.h>

#include "bench_game.hpp"
#include "race/race.hpp"
#include "screens/screens.hpp"

namespace rr::bench {

namespace {

// The restart point drawn whole: starfield, ellipses, title and menu, up to the menu's first
// poll. Every entry draws a new starfield, as in the game.
void BM_TitleScreen(benchmark::State& state) {
    BenchGame b;
    for (auto _ : state) draw_until_first_frame(b, show_title_screen);
}
BENCHMARK(BM_TitleScreen)->MinTime(0.1)->Unit(benchmark::kMillisecond);

// The win screen drawn whole, up to the tune's first frame: the tune is parsed and queued,
// but its playing is left out.
void BM_WinScreen(benchmark::State& state) {
    BenchGame b;
    for (auto _ : state) draw_until_first_frame(b, show_win_screen);
}
BENCHMARK(BM_WinScreen)->MinTime(0.1)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace rr::bench
