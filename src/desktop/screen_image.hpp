#pragma once

#include <array>
#include <cstdint>

#include "desktop/png_file.hpp"
#include "machine/screen.hpp"

namespace rr {

using Rgb8 = std::array<std::uint8_t, 3>;

// A palette entry in 8 bits a channel, as the display shows it.
Rgb8 to_rgb8(Rgb6 colour);

// The whole screen through its palette, as an RGB picture.
Image screen_image(const Screen& screen);

} // namespace rr
