#pragma once

#include <cstdint>

namespace rr {

// The flood fill's painters: each paints a screen row from x up to the next pixel of the
// border colour or the row's end, and returns where it stopped. The fill takes the fastest
// one the processor runs; the tests compare them.
int paint_to_border(std::uint8_t* row, int x, std::uint8_t fill, std::uint8_t border);
#if defined(__x86_64__)
bool has_avx2();
// Only where has_avx2(); the row must be a screen row, aligned as the screen aligns them.
int paint_to_border_avx2(std::uint8_t* row, int x, std::uint8_t fill, std::uint8_t border);
#endif

} // namespace rr
