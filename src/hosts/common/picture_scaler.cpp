#include "hosts/common/picture_scaler.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "hosts/common/frame_convert.hpp"

namespace rr {

namespace {

// a and b mixed channel by channel, b by weight/256.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t rb = ((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8;
    const std::uint32_t g = ((a & 0xFF00u) * keep + (b & 0xFF00u) * weight) >> 8;
    return 0xFF000000u | (rb & 0xFF00FFu) | (g & 0xFF00u);
}

} // namespace

std::array<std::uint32_t, 16> argb_palette(const Palette& palette) {
    std::array<std::uint32_t, 16> argb{};
    for (std::size_t i = 0; i < argb.size(); ++i)
        argb[i] = 0xFF000000u | std::uint32_t{eight_bit(palette[i].r)} << 16 |
                  std::uint32_t{eight_bit(palette[i].g)} << 8 | eight_bit(palette[i].b);
    return argb;
}

// Linear filtering samples the enlarged picture at each output pixel's centre, between the
// two nearest enlarged pixels; those are one source pixel, or two neighbours.
std::vector<PictureScaler::Tap> PictureScaler::taps(int out, int in, int factor) {
    const int enlarged = in * factor;
    std::vector<Tap> taps(static_cast<std::size_t>(out));
    for (int i = 0; i < out; ++i) {
        // For 1440 pixels out of 640 at factor 3, enlarged is 1920. Output pixel 0 samples at
        // 0.17, between enlarged pixels 0 and 1, both from source pixel 0, so its weight is 0.
        // Pixel 2 samples at 2.83, between source pixels 0 and 1, and gets {0, 213}. The clamp
        // keeps the samples at the edges inside the picture.
        const double at = std::clamp((i + 0.5) * enlarged / out - 0.5, 0.0, enlarged - 1.0);
        const int left = static_cast<int>(at);
        const int right = std::min(left + 1, enlarged - 1);
        const auto weight = static_cast<std::uint32_t>(std::lround((at - left) * 256));
        // Anything that comes down to one source pixel gets weight 0, so it can be copied instead
        // of mixed. Rounding can give a full 256, as a fraction of 0.999 does, and that is the
        // right pixel alone. A weight other than 0 thus means that index + 1 is a real source
        // pixel.
        if (left / factor == right / factor || weight == 0)
            taps[i] = {left / factor, 0};
        else if (weight == 256)
            taps[i] = {right / factor, 0};
        else
            taps[i] = {left / factor, weight};
    }
    return taps;
}

PictureScaler::PictureScaler(int out_w, int out_h, bool integer_scale)
    : out_w_(out_w), out_h_(out_h), fit_(fit_picture(out_w, out_h, integer_scale)),
      columns_(taps(fit_.box.w, screen_width, fit_.factor)),
      rows_(taps(fit_.box.h, screen_height, fit_.factor)) {
    for (auto& row : cache_) row.resize(columns_.size());
}

const std::uint32_t* PictureScaler::across(const std::uint8_t* attributes,
                                           const std::array<std::uint32_t, 16>& argb, int y) {
    for (int i = 0; i < 2; ++i)
        if (cached_[i] == y) return cache_[i].data();
    const int slot = oldest_;
    oldest_ = 1 - oldest_;
    cached_[slot] = y;
    const std::uint8_t* row = attributes + y * screen_width;
    std::uint32_t* to = cache_[slot].data();
    for (const Tap& t : columns_) {
        const std::uint32_t a = argb[row[t.index] & 15u];
        *to++ = t.weight == 0 ? a : mix(a, argb[row[t.index + 1] & 15u], t.weight);
    }
    return cache_[slot].data();
}

PictureScaler::Rows PictureScaler::draw(const std::uint8_t* attributes,
                                        const std::array<std::uint32_t, 16>& argb,
                                        std::uint32_t* out, int pitch, int first, int last) {
    cached_ = {-1, -1};
    Rows drawn{0, 0};
    const std::size_t width = columns_.size();
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const Tap t = rows_[r];
        if (t.index > last || t.index + (t.weight != 0) < first) continue;
        if (drawn.end == 0) drawn.first = r;
        drawn.end = r + 1;
        std::uint32_t* to = out + static_cast<std::ptrdiff_t>(fit_.box.y + r) * pitch + fit_.box.x;
        const std::uint32_t* top = across(attributes, argb, t.index);
        if (t.weight == 0) {
            std::memcpy(to, top, width * sizeof *to);
            continue;
        }
        const std::uint32_t* bottom = across(attributes, argb, t.index + 1);
        for (std::size_t x = 0; x < width; ++x) to[x] = mix(top[x], bottom[x], t.weight);
    }
    drawn.first += fit_.box.y;
    drawn.end += fit_.box.y;
    return drawn;
}

} // namespace rr
