#include <algorithm>
#include <cstring>

#include "machine/screen.hpp"

namespace rr {

namespace {

// A rectangle with its corners sorted, clipped to the screen; empty when nothing shows.
struct Clipped {
    int left, top, right, bottom;
    bool empty() const { return left > right || top > bottom; }
};

Clipped clip(int x1, int y1, int x2, int y2) {
    return {std::max(std::min(x1, x2), 0), std::max(std::min(y1, y2), 0),
            std::min(std::max(x1, x2), screen_width - 1),
            std::min(std::max(y1, y2), screen_height - 1)};
}

} // namespace

void Screen::box(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    ++revision_;
    const Clipped c = clip(x1, y1, x2, y2);
    if (c.empty()) return;
    // A side is drawn only where its own row or column lies on the screen.
    const int width = c.right - c.left + 1;
    for (int y : {std::min(y1, y2), std::max(y1, y2)})
        if (y >= 0 && y < screen_height) {
            std::memset(row(y) + c.left, colour, width);
            mark(y, y);
        }
    for (int x : {std::min(x1, x2), std::max(x1, x2)})
        if (x >= 0 && x < screen_width) {
            for (int y = c.top; y <= c.bottom; ++y) row(y)[x] = colour;
            mark(c.top, c.bottom);
        }
}

void Screen::fill(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    ++revision_;
    const Clipped c = clip(x1, y1, x2, y2);
    if (c.empty()) return;
    for (int y = c.top; y <= c.bottom; ++y)
        std::memset(row(y) + c.left, colour, c.right - c.left + 1);
    mark(c.top, c.bottom);
}

} // namespace rr
