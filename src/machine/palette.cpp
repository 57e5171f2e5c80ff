#include "machine/screen.hpp"

namespace rr {

const Palette& default_palette() {
    // Levels 0, 21, 42 and 63; brown (6) takes the half-level green instead of 42.
    static const Palette palette{{
        {0, 0, 0},
        {0, 0, 42},
        {0, 42, 0},
        {0, 42, 42},
        {42, 0, 0},
        {42, 0, 42},
        {42, 21, 0},
        {42, 42, 42},
        {21, 21, 21},
        {21, 21, 63},
        {21, 63, 21},
        {21, 63, 63},
        {63, 21, 21},
        {63, 21, 63},
        {63, 63, 21},
        {63, 63, 63},
    }};
    return palette;
}

} // namespace rr
