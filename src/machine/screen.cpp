#include "machine/screen.hpp"

#include <algorithm>

namespace rr {

Screen::Screen() : palette_(default_palette()) {}

void Screen::clear() {
    pixels_.fill(0);
    ++revision_;
    mark(0, screen_height - 1);
}

void Screen::set_palette(int attribute, Rgb6 rgb) {
    palette_[attribute] = rgb;
    ++revision_;
}

void Screen::set_palette(const Palette& palette) {
    palette_ = palette;
    ++revision_;
}

void Screen::mark(int first, int last) {
    std::fill(row_revisions_.begin() + first, row_revisions_.begin() + last + 1, revision_);
}

void Screen::plot(int x, int y, std::uint8_t colour) {
    ++revision_;
    if (x < 0 || y < 0 || x >= screen_width || y >= screen_height) return;
    row(y)[x] = colour;
    mark(y, y);
}

} // namespace rr
