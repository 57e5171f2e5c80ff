#include <gtest/gtest.h>

#include <array>
#include <random>

#include "machine/fill_painters.hpp"
#include "machine/screen.hpp"

namespace rr {
namespace {

#if defined(__x86_64__)
// The fill runs only the fastest painter, so the portable one is checked here against it:
// rows of every border density, painted from every start that is not a border pixel.
TEST(FillPainters, AgreeOnEveryStartOfRandomRows) {
    if (!has_avx2()) GTEST_SKIP() << "no AVX2 on this processor";
    std::mt19937 random(7);
    constexpr std::uint8_t fill = 2, border = 9;
    for (const int density : {0, 5, 30, 100, 300, 700}) { // border pixels per thousand
        for (int sample = 0; sample < 8; ++sample) {
            alignas(64) std::array<std::uint8_t, screen_width> row{};
            for (auto& px : row) {
                const bool is_border = static_cast<int>(random() % 1000) < density;
                px = is_border ? border : static_cast<std::uint8_t>(random() % 9); // 0..8
            }
            for (int x = 0; x < screen_width; ++x) {
                if (row[x] == border) continue;
                alignas(64) auto portable = row;
                alignas(64) auto fast = row;
                const int portable_end = paint_to_border(portable.data(), x, fill, border);
                const int fast_end = paint_to_border_avx2(fast.data(), x, fill, border);
                ASSERT_EQ(portable_end, fast_end) << "density " << density << " start " << x;
                ASSERT_EQ(portable, fast) << "density " << density << " start " << x;
            }
        }
    }
}
#endif

} // namespace
} // namespace rr
