#pragma once

#include <string_view>
#include <vector>

#include "hosts/picture/picture_fit.hpp"

namespace rr {

// `text` in the game's font as boxes, one a run of lit pixels, each glyph pixel `size`
// output pixels, the first glyph's top left at x, y.
void text_boxes(std::string_view text, int x, int y, int size, std::vector<Box>& out);

// A notice over the foot of the picture at `box`: a dark band and the text on it in white,
// each glyph pixel a whole number of output pixels, broken between words over at most three
// lines (the rest cut short with "...").
struct NoticeLabel {
    Box band;
    std::vector<Box> ink;
};
NoticeLabel notice_label(const Box& box, std::string_view text);

} // namespace rr
