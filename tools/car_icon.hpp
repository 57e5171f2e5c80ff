#pragma once

#include <cstdint>
#include <vector>

namespace rr {

// A picture for the window manager: 8-bit red, green, blue and alpha, row by row.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The race's car as the window's icon: the car picture drawn by the race preparation on a
// scratch machine, in the race's palette, with the field around it transparent.
RgbaImage car_icon();

} // namespace rr
