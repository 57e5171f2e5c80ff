#pragma once

#include <array>
#include <cstdint>

#include "machine/screen.hpp"

namespace rr {

// Presenting turns the screen's colour attributes into 32-bit pixels through the palette:
// 0xAARRGGBB, opaque, each 6-bit channel widened to 8 bits by repeating its top bits (63 gives
// 255), as an ARGB8888 texture holds them. Only an attribute's low four bits count.

// A 6-bit channel widened to 8 bits, as the display shows it.
constexpr std::uint8_t eight_bit(std::uint8_t six) {
    return static_cast<std::uint8_t>((six << 2) | (six >> 4));
}

// The 16 attributes' pixels, 0xAARRGGBB: as an ARGB8888 texture or surface holds them.
std::array<std::uint32_t, 16> argb_palette(const Palette& palette);
// The 16 attributes' pixels as R, G, B and A bytes in memory (a canvas's ImageData), which a
// little-endian machine reads as 0xAABBGGRR.
std::array<std::uint32_t, 16> rgba_bytes_palette(const Palette& palette);

// Converts the whole screen, row by row, into `out`, whose rows start `out_pitch` pixels
// apart (at least screen_width); what lies between the rows is left alone. Takes the SSSE3
// path when the processor has it.
void convert_frame(const std::uint8_t* attributes, const Palette& palette, std::uint32_t* out,
                   int out_pitch);

// The two paths convert_frame chooses between, for the tests to compare.
void convert_frame_portable(const std::uint8_t* attributes, const Palette& palette,
                            std::uint32_t* out, int out_pitch);
#if defined(__x86_64__)
bool has_ssse3();
// Only where has_ssse3().
void convert_frame_ssse3(const std::uint8_t* attributes, const Palette& palette, std::uint32_t* out,
                         int out_pitch);
#endif

} // namespace rr
