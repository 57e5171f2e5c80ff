#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench_game.hpp"
#include "game/stars.hpp"

namespace rr::bench {

namespace {

using Clock = std::chrono::steady_clock;

// The win screen's sky with its stars and the hill's outline, as the win screen draws them
// just before it fills the hill.
Sprite sky_before_the_fill(Machine& m) {
    m.fill_box(0, 0, 640, 480, 1);
    plot_stars(m, 4000);
    m.draw_ellipse(200, 400, 450, 2, 0.2f);
    return m.capture_block(0, 0, 639, 479);
}

void fill_the_hill(Machine& m) {
    m.flood_fill(200, 400, 2, 2);
}

// How many pixels the hill's fill paints.
std::size_t hill_pixels() {
    BenchGame b;
    const Sprite sky = sky_before_the_fill(b.m);
    fill_the_hill(b.m);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < sky.pixels.size(); ++i)
        changed += sky.pixels[i] != b.m.screen().data()[i];
    return changed;
}

// The fill alone: the sky is put back before each one, outside the timing.
void BM_HillFloodFill(benchmark::State& state) {
    BenchGame b;
    const Sprite sky = sky_before_the_fill(b.m);
    for (auto _ : state) {
        b.m.put_block(0, 0, sky);
        const auto start = Clock::now();
        fill_the_hill(b.m);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["pixels"] = static_cast<double>(hill_pixels());
}
BENCHMARK(BM_HillFloodFill)->UseManualTime()->MinTime(0.05)->Unit(benchmark::kMicrosecond);

// The floor under any fill: one memset of as many pixels, its buffer reset the same way.
void BM_HillMemset(benchmark::State& state) {
    const std::size_t pixels = hill_pixels();
    std::vector<std::uint8_t> buffer(screen_width * screen_height);
    for (auto _ : state) {
        std::memset(buffer.data(), 1, buffer.size());
        benchmark::ClobberMemory();
        const auto start = Clock::now();
        std::memset(buffer.data(), 2, pixels);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["pixels"] = static_cast<double>(pixels);
}
BENCHMARK(BM_HillMemset)->UseManualTime()->MinTime(0.05)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace rr::bench
