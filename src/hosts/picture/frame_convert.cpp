#include "hosts/picture/frame_convert.hpp"

#include <cstring>

namespace rr {

namespace {

std::array<std::uint32_t, 16> pixels(const Palette& palette, int red_shift, int blue_shift) {
    std::array<std::uint32_t, 16> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Rgb6 c = palette[i];
        table[i] = 0xFF000000u | std::uint32_t{eight_bit(c.r)} << red_shift |
                   std::uint32_t{eight_bit(c.g)} << 8 | std::uint32_t{eight_bit(c.b)} << blue_shift;
    }
    return table;
}

} // namespace

std::array<std::uint32_t, 16> argb_palette(const Palette& palette) {
    return pixels(palette, 16, 0);
}

std::array<std::uint32_t, 16> rgba_bytes_palette(const Palette& palette) {
    return pixels(palette, 0, 16);
}

// Two pixels a lookup: the index packs two attributes' low bits, the entry holds both pixels
// in output order. Nearly twice as fast as a lookup a pixel, for a 2 KB table.
void convert_frame_portable(const std::uint8_t* attributes, const Palette& palette,
                            std::uint32_t* out, int out_pitch) {
    static_assert(screen_width % 2 == 0);
    const std::array<std::uint32_t, 16> argb = argb_palette(palette);
    std::array<std::array<std::uint32_t, 2>, 256> pairs;
    for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i] = {argb[i & 15], argb[i >> 4]};
    for (int y = 0; y < screen_height; ++y, out += out_pitch, attributes += screen_width)
        for (int x = 0; x < screen_width; x += 2) {
            const unsigned index = (attributes[x] & 15u) | (attributes[x + 1] & 15u) << 4;
            std::memcpy(out + x, pairs[index].data(), sizeof pairs[index]);
        }
}

void convert_frame(const std::uint8_t* attributes, const Palette& palette, std::uint32_t* out,
                   int out_pitch) {
#if defined(__x86_64__)
    if (has_ssse3()) return convert_frame_ssse3(attributes, palette, out, out_pitch);
#endif
    convert_frame_portable(attributes, palette, out, out_pitch);
}

} // namespace rr
