#pragma once

#include <array>
#include <cstdint>

namespace rr {

// 8x16 glyphs for code points 0..255, one byte a row, the leftmost pixel in the top bit.
// Generated at build time from the unifont .hex file; code points without an 8-wide glyph
// there are blank.
extern const std::array<std::array<std::uint8_t, 16>, 256> font_glyphs;

} // namespace rr
