#pragma once

#include <array>
#include <cstdint>

namespace rr {

// 8x16 glyphs for code points 0..255, one byte a row, the leftmost pixel in the top bit.
// Generated at build time from a PSF console font in the VGA design: each byte shows what code
// page 437 shows there, or nothing where the font lacks that character.
extern const std::array<std::array<std::uint8_t, 16>, 256> font_glyphs;

} // namespace rr
