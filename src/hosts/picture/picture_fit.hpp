#pragma once

#include <vector>

#include "machine/screen.hpp"

namespace rr {

struct Box {
    int x, y, w, h;
    friend bool operator==(const Box&, const Box&) = default;
};

// Where the 640x480 picture goes in an output of the given size, centred on black, and the
// whole factor it is first enlarged by with nearest-neighbour. By default the picture fills
// the largest 4:3 rectangle that fits, enlarged by the smallest whole factor that covers it
// and then brought down to it with linear filtering, so the pixels stay sharp and even.
// With whole factors only, it is the largest whole multiple that fits; an output smaller than
// the picture gets it filled in all the same, never cropped.
struct PictureFit {
    Box box;
    int factor;
};
PictureFit fit_picture(int out_w, int out_h, bool integer_scale);

// The largest whole factor of the picture that fits a window of that size, at least 1.
int whole_scale(int w, int h);

// The paused picture's palette: every colour at two fifths of its brightness.
Palette dimmed(const Palette& palette);

// The word PAUSED in the game's font, white boxes centred in the picture at `box`, each
// glyph pixel enlarged to about four of the picture's pixels.
std::vector<Box> paused_label(const Box& box);

} // namespace rr
