#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_game.hpp"
#include "hosts/picture/frame_convert.hpp"
#include "screens/screens.hpp"

namespace rr::bench {

namespace {

constexpr int frame_pixels = screen_width * screen_height;

// Presenting's palette conversion of the title screen, the whole frame into a tight buffer as
// the window's texture takes it.
void BM_ConvertFrame(benchmark::State& state) {
    BenchGame b;
    draw_until_first_frame(b, show_title_screen);
    const Screen& screen = b.m.screen();
    std::vector<std::uint32_t> out(frame_pixels);
    for (auto _ : state) {
        convert_frame(screen.data(), screen.palette(), out.data(), screen_width);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ConvertFrame)->MinTime(0.1)->Unit(benchmark::kMicrosecond);

// The floor under any conversion: a copy of the converted frame.
void BM_ConvertedFrameMemcpy(benchmark::State& state) {
    std::vector<std::uint32_t> from(frame_pixels, 0xFF555555u), to(frame_pixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size() * sizeof to[0]);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ConvertedFrameMemcpy)->MinTime(0.1)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace rr::bench
