#include "hosts/picture/picture_fit.hpp"

#include <algorithm>
#include <string_view>

#include "hosts/picture/notice_label.hpp"

namespace rr {

int whole_scale(int w, int h) {
    return std::max(1, std::min(w / screen_width, h / screen_height));
}

PictureFit fit_picture(int out_w, int out_h, bool integer_scale) {
    int w = 0, h = 0, factor = 0;
    // An output smaller than the picture takes it filtered down rather than cropped.
    if (integer_scale && out_w >= screen_width && out_h >= screen_height) {
        factor = whole_scale(out_w, out_h);
        w = screen_width * factor;
        h = screen_height * factor;
    } else {
        h = std::max(1, std::min(out_h, out_w * screen_height / screen_width));
        w = std::max(1, std::min(out_w, h * screen_width / screen_height));
        factor = std::max(1, (w + screen_width - 1) / screen_width);
    }
    return {{(out_w - w) / 2, (out_h - h) / 2, w, h}, factor};
}

Palette dimmed(const Palette& palette) {
    Palette dim = palette;
    for (Rgb6& c : dim) {
        c.r = static_cast<std::uint8_t>(c.r * 2 / 5);
        c.g = static_cast<std::uint8_t>(c.g * 2 / 5);
        c.b = static_cast<std::uint8_t>(c.b * 2 / 5);
    }
    return dim;
}

std::vector<Box> paused_label(const Box& box) {
    constexpr std::string_view word = "PAUSED";
    const int size = std::max(1, (4 * box.w + screen_width / 2) / screen_width);
    const int x0 = box.x + (box.w - static_cast<int>(word.size()) * 8 * size) / 2;
    const int y0 = box.y + (box.h - 16 * size) / 2;
    std::vector<Box> boxes;
    text_boxes(word, x0, y0, size, boxes);
    return boxes;
}

} // namespace rr
