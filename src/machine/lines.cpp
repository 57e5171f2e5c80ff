#include <algorithm>
#include <cstdint>
#include <utility>

#include "machine/screen.hpp"

namespace rr {

namespace {

// Bresenham along the major axis a, with the minor axis b. The line always runs from the end
// with the smaller a, so both orders of the ends give the same pixels; at step i the minor
// offset is i * |db| / da rounded half up. Only steps whose a lies in 0..a_size-1 are walked,
// the error term being set up directly at the first of them.
template <typename Plot>
void bresenham(std::int64_t a0, std::int64_t b0, std::int64_t a1, std::int64_t b1, int a_size,
               int b_size, Plot plot) {
    if (a1 < a0) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    const std::int64_t da = a1 - a0, db = b1 >= b0 ? b1 - b0 : b0 - b1;
    const std::int64_t step = b1 >= b0 ? 1 : -1;
    const std::int64_t first = std::max<std::int64_t>(0, -a0);
    const std::int64_t last = std::min<std::int64_t>(da, a_size - 1 - a0);
    if (first > last) return;
    if (da == 0) {
        if (b0 >= 0 && b0 < b_size) plot(static_cast<int>(a0), static_cast<int>(b0));
        return;
    }
    const std::int64_t denominator = 2 * da;
    const std::int64_t numerator = 2 * first * db + da;
    std::int64_t b = b0 + step * (numerator / denominator);
    std::int64_t error = numerator % denominator;
    for (std::int64_t i = first; i <= last; ++i) {
        if (b >= 0 && b < b_size) plot(static_cast<int>(a0 + i), static_cast<int>(b));
        error += 2 * db;
        if (error >= denominator) {
            error -= denominator;
            b += step;
        }
    }
}

} // namespace

void Screen::line(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    const std::uint64_t revision = ++revision_;
    const std::int64_t dx = x2 > x1 ? std::int64_t{x2} - x1 : std::int64_t{x1} - x2;
    const std::int64_t dy = y2 > y1 ? std::int64_t{y2} - y1 : std::int64_t{y1} - y2;
    if (dx >= dy)
        bresenham(x1, y1, x2, y2, screen_width, screen_height, [&](int x, int y) {
            row(y)[x] = colour;
            row_revisions_[y] = revision;
        });
    else
        bresenham(y1, x1, y2, x2, screen_height, screen_width, [&](int y, int x) {
            row(y)[x] = colour;
            row_revisions_[y] = revision;
        });
}

} // namespace rr
