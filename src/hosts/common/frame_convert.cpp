#include "hosts/common/frame_convert.hpp"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

namespace rr {

namespace {

std::array<std::uint32_t, 16> argb_table(const Palette& palette) {
    std::array<std::uint32_t, 16> argb{};
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const Rgb6 c = palette[i];
        argb[i] = 0xFF000000u | std::uint32_t{eight_bit(c.r)} << 16 |
                  std::uint32_t{eight_bit(c.g)} << 8 | eight_bit(c.b);
    }
    return argb;
}

} // namespace

// Two pixels a lookup: the index packs two attributes' low bits, the entry holds both pixels
// in output order. Nearly twice as fast as a lookup a pixel, for a 2 KB table.
void convert_frame_portable(const std::uint8_t* attributes, const Palette& palette,
                            std::uint32_t* out, int out_pitch) {
    static_assert(screen_width % 2 == 0);
    const std::array<std::uint32_t, 16> argb = argb_table(palette);
    std::array<std::array<std::uint32_t, 2>, 256> pairs;
    for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i] = {argb[i & 15], argb[i >> 4]};
    for (int y = 0; y < screen_height; ++y, out += out_pitch, attributes += screen_width)
        for (int x = 0; x < screen_width; x += 2) {
            const unsigned index = (attributes[x] & 15u) | (attributes[x + 1] & 15u) << 4;
            std::memcpy(out + x, pairs[index].data(), sizeof pairs[index]);
        }
}

#if defined(__x86_64__)

bool has_ssse3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

// Sixteen pixels a step, as fast as copying the converted frame: pshufb looks the 16
// attributes up in a 16-byte table per channel, then unpacking interleaves blue, green, red
// and alpha into the pixels' byte order.
__attribute__((target("ssse3"))) void convert_frame_ssse3(const std::uint8_t* attributes,
                                                          const Palette& palette,
                                                          std::uint32_t* out, int out_pitch) {
    static_assert(screen_width % 16 == 0);
    alignas(16) std::array<std::uint8_t, 16> r, g, b;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        r[i] = eight_bit(palette[i].r);
        g[i] = eight_bit(palette[i].g);
        b[i] = eight_bit(palette[i].b);
    }
    const __m128i red = _mm_load_si128(reinterpret_cast<const __m128i*>(r.data()));
    const __m128i green = _mm_load_si128(reinterpret_cast<const __m128i*>(g.data()));
    const __m128i blue = _mm_load_si128(reinterpret_cast<const __m128i*>(b.data()));
    const __m128i low_bits = _mm_set1_epi8(15);
    const __m128i opaque = _mm_set1_epi8(-1);
    for (int y = 0; y < screen_height; ++y, out += out_pitch, attributes += screen_width)
        for (int x = 0; x < screen_width; x += 16) {
            const __m128i index = _mm_and_si128(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(attributes + x)), low_bits);
            const __m128i bs = _mm_shuffle_epi8(blue, index);
            const __m128i gs = _mm_shuffle_epi8(green, index);
            const __m128i rs = _mm_shuffle_epi8(red, index);
            const __m128i bg_low = _mm_unpacklo_epi8(bs, gs), bg_high = _mm_unpackhi_epi8(bs, gs);
            const __m128i ra_low = _mm_unpacklo_epi8(rs, opaque);
            const __m128i ra_high = _mm_unpackhi_epi8(rs, opaque);
            auto* to = reinterpret_cast<__m128i*>(out + x);
            _mm_storeu_si128(to, _mm_unpacklo_epi16(bg_low, ra_low));
            _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(bg_low, ra_low));
            _mm_storeu_si128(to + 2, _mm_unpacklo_epi16(bg_high, ra_high));
            _mm_storeu_si128(to + 3, _mm_unpackhi_epi16(bg_high, ra_high));
        }
}

#endif

void convert_frame(const std::uint8_t* attributes, const Palette& palette, std::uint32_t* out,
                   int out_pitch) {
#if defined(__x86_64__)
    if (has_ssse3()) return convert_frame_ssse3(attributes, palette, out, out_pitch);
#endif
    convert_frame_portable(attributes, palette, out, out_pitch);
}

} // namespace rr
