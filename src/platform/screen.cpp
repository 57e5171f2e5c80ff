// Placeholder until the drawing lands.
#include "platform/screen.hpp"
#include <stdexcept>
namespace rr {
// The table is built on the first call and lives until the program ends, so the reference stays
// valid.
const Palette& default_palette() { static Palette p{}; return p; }
// The palette is copied, so later changes to this screen leave the shared default table as it was.
Screen::Screen() : palette_(default_palette()) {}
void Screen::clear() { pixels_.fill(0); ++revision_; }
// The index is not checked: a must lie in 0..15.
void Screen::set_palette(int a, Rgb6 rgb) { palette_[a] = rgb; ++revision_; }
void Screen::set_palette(const Palette& p) { palette_ = p; ++revision_; }
// A point off the screen is dropped, but the revision still rises, so a host may present an
// unchanged picture.
void Screen::plot(int x, int y, std::uint8_t c) { if (x >= 0 && y >= 0 && x < screen_width && y < screen_height) pixels_[y * screen_width + x] = c; ++revision_; }
void Screen::line(int, int, int, int, std::uint8_t) { throw std::logic_error("unimplemented"); }
void Screen::box(int, int, int, int, std::uint8_t) { throw std::logic_error("unimplemented"); }
void Screen::fill(int, int, int, int, std::uint8_t) { throw std::logic_error("unimplemented"); }
void Screen::ellipse(int, int, int, int, std::uint8_t) { throw std::logic_error("unimplemented"); }
void Screen::flood_fill(int, int, std::uint8_t, std::uint8_t) { throw std::logic_error("unimplemented"); }
Sprite Screen::capture(int, int, int, int) const { throw std::logic_error("unimplemented"); }
void Screen::put(int, int, const Sprite&) { throw std::logic_error("unimplemented"); }
}
