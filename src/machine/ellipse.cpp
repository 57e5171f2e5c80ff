#include <cstdint>

#include "machine/screen.hpp"

namespace rr {

// Midpoint ellipse, one quadrant from the top (0, b) to the right end (a, 0), mirrored into the
// other three. The decision terms are kept four times their value so they stay whole; 64 bits
// hold them for half-axes up to 32767. Every step moves at most one pixel on each axis, so the
// outline is 8-connected and closed, and a 4-connected fill cannot cross it.
void Screen::ellipse(int cx, int cy, int half_x, int half_y, std::uint8_t colour) {
    const std::uint64_t revision = ++revision_;
    const auto mirror = [&](std::int64_t x, std::int64_t y) {
        for (const std::int64_t px : {cx - x, cx + x})
            for (const std::int64_t py : {cy - y, cy + y})
                if (px >= 0 && px < screen_width && py >= 0 && py < screen_height) {
                    row(static_cast<int>(py))[px] = colour;
                    row_revisions_[py] = revision;
                }
    };
    const std::int64_t a = half_x, b = half_y, a2 = a * a, b2 = b * b;
    std::int64_t x = 0, y = b;
    std::int64_t dx = 0, dy = 2 * a2 * y; // the gradient, 2b²x and 2a²y

    // Where the outline is flatter than 45 degrees: a step right, and down when the midpoint
    // below the next column lies outside.
    std::int64_t d = 4 * b2 - 4 * a2 * b + a2;
    while (dx < dy) {
        mirror(x, y);
        ++x;
        dx += 2 * b2;
        if (d >= 0) {
            --y;
            dy -= 2 * a2;
            d -= 4 * dy;
        }
        d += 4 * (dx + b2);
    }

    // Where it is steeper: a step down, and right when the midpoint beside the next row lies
    // inside.
    d = b2 * (2 * x + 1) * (2 * x + 1) - 4 * a2 * b2 + 4 * a2 * (y - 1) * (y - 1);
    while (y > 0) {
        mirror(x, y);
        --y;
        dy -= 2 * a2;
        if (d <= 0) {
            ++x;
            dx += 2 * b2;
            d += 4 * dx;
        }
        d += 4 * (a2 - dy);
    }

    // A very flat ellipse reaches the middle row short of its ends: run on to them.
    for (; x <= a; ++x) mirror(x, 0);
}

} // namespace rr
