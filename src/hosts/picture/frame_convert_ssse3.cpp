// The frame conversion's SSSE3 path, which convert_frame takes where the processor has SSSE3.
#include "hosts/picture/frame_convert.hpp"

#if defined(__x86_64__)

#include <array>
#include <tmmintrin.h>

namespace rr {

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

} // namespace rr

#endif
