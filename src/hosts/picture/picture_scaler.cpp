#include "hosts/picture/picture_scaler.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "hosts/picture/frame_convert.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Looking bytes up sixteen at a time: always in WebAssembly built for it, and on x86-64
// where the processor has SSSE3.
#if defined(__SSSE3__)
#include <tmmintrin.h>
#define SHUFFLES
#elif defined(__x86_64__)
#include <tmmintrin.h>
#define SHUFFLES __attribute__((target("ssse3")))
#endif

namespace rr {

namespace {

// a and b mixed channel by channel, b by weight/256: a itself for a weight of 0.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t rb = ((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8;
    const std::uint32_t g = ((a & 0xFF00u) * keep + (b & 0xFF00u) * weight) >> 8;
    return 0xFF000000u | (rb & 0xFF00FFu) | (g & 0xFF00u);
}

#if defined(__SSE2__)
// Four pixels of a mixed with four of b, channel by channel, b by the weights in `take`: one
// 16-bit lane a byte, the first eight bytes' in take_low. 255 * 256 still fits a lane.
__m128i mix4(__m128i a, __m128i b, __m128i take_low, __m128i take_high) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i whole = _mm_set1_epi16(256);
    const auto half = [&](__m128i pa, __m128i pb, __m128i take) {
        const __m128i keep = _mm_sub_epi16(whole, take);
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(pa, keep), _mm_mullo_epi16(pb, take)),
                              8);
    };
    return _mm_packus_epi16(
        half(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), take_low),
        half(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), take_high));
}

__m128i load(const void* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}
#endif

// Row a mixed with row b, b by weight/256. Most pixels are their neighbours' below: those
// are copied.
void mix_rows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t weight,
              std::uint32_t* out, std::size_t count) {
    std::size_t x = 0;
#if defined(__SSE2__)
    const __m128i take = _mm_set1_epi16(static_cast<short>(weight));
    for (; x + 4 <= count; x += 4) {
        const __m128i above = load(a + x), below = load(b + x);
        const bool alike = _mm_movemask_epi8(_mm_cmpeq_epi32(above, below)) == 0xFFFF;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         alike ? above : mix4(above, below, take, take));
    }
#endif
    for (; x < count; ++x) out[x] = mix(a[x], b[x], weight);
}

// Pixels a mixed with pixels b, each b by its own weight/256; `takes` holds each weight four
// times over, once a channel.
void mix_columns(const std::uint32_t* a, const std::uint32_t* b, const std::uint16_t* takes,
                 std::uint32_t* out, std::size_t count) {
    std::size_t x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= count; x += 4)
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out + x),
            mix4(load(a + x), load(b + x), load(takes + 4 * x), load(takes + 4 * x + 8)));
#endif
    for (; x < count; ++x) out[x] = mix(a[x], b[x], takes[4 * x]);
}

bool can_shuffle() {
#if defined(__SSSE3__)
    return true;
#elif defined(__x86_64__)
    return has_ssse3();
#else
    return false;
#endif
}

} // namespace

// Linear filtering samples the enlarged picture at each output pixel's centre, between the
// two nearest enlarged pixels; those are one source pixel, or two neighbours.
std::vector<PictureScaler::Tap> PictureScaler::taps(int out, int in, int factor) {
    const int enlarged = in * factor;
    std::vector<Tap> taps(static_cast<std::size_t>(out));
    for (int i = 0; i < out; ++i) {
        const double at = std::clamp((i + 0.5) * enlarged / out - 0.5, 0.0, enlarged - 1.0);
        const int left = static_cast<int>(at);
        const int right = std::min(left + 1, enlarged - 1);
        const auto weight = static_cast<std::uint32_t>(std::lround((at - left) * 256));
        if (left / factor == right / factor || weight == 0)
            taps[i] = {left / factor, 0};
        else if (weight == 256)
            taps[i] = {right / factor, 0};
        else
            taps[i] = {left / factor, weight};
    }
    return taps;
}

PictureScaler::PictureScaler(int out_w, int out_h, bool integer_scale, Across way)
    : out_w_(out_w), out_h_(out_h), fit_(fit_picture(out_w, out_h, integer_scale)),
      columns_(taps(fit_.box.w, screen_width, fit_.factor)),
      rows_(taps(fit_.box.h, screen_height, fit_.factor)) {
    for (auto& row : cache_) row.resize(columns_.size());
    sharp_columns_ =
        std::all_of(columns_.begin(), columns_.end(), [](const Tap& t) { return t.weight == 0; });
    left_.resize(columns_.size());
    right_.resize(columns_.size());
    column_takes_.resize(columns_.size() * 4);
    for (std::size_t i = 0; i < columns_.size(); ++i)
        std::fill_n(column_takes_.begin() + static_cast<std::ptrdiff_t>(4 * i), 4,
                    static_cast<std::uint16_t>(columns_[i].weight));
    if (way == Across::fastest && can_shuffle()) make_blocks();
}

// Blocks only where every column's pixel and neighbour lie within sixteen source pixels of
// its block's first: at any enlargement, not below.
void PictureScaler::make_blocks() {
    for (std::size_t first = 0; first + 16 <= columns_.size(); first += 16) {
        Block block{columns_[first].index, {}, {}, {}};
        for (std::size_t k = 0; k < 16; ++k) {
            const Tap t = columns_[first + k];
            const int left = t.index - block.base;
            const int right = left + (t.weight != 0);
            if (right > 15) {
                blocks_.clear();
                return;
            }
            block.left[k] = static_cast<std::uint8_t>(left);
            block.right[k] = static_cast<std::uint8_t>(right);
            block.takes[k] = static_cast<std::uint16_t>(t.weight);
        }
        blocks_.push_back(block);
    }
}

#if defined(SHUFFLES)
// Sixteen columns a step: pshufb picks each column's attribute and its neighbour's from the
// sixteen at the block's base, looks both up in a 16-byte table per byte of the pixels, mixes
// them byte by byte with mix4, and unpacking interleaves the four bytes into pixels.
SHUFFLES void PictureScaler::across_blocks(const std::uint8_t* row,
                                           const std::array<std::uint32_t, 16>& argb,
                                           std::uint32_t* to) const {
    alignas(16) std::array<std::array<std::uint8_t, 16>, 4> planes{};
    for (std::size_t i = 0; i < argb.size(); ++i)
        for (std::size_t c = 0; c < 4; ++c)
            planes[c][i] = static_cast<std::uint8_t>(argb[i] >> (8 * c));
    __m128i table[4]; // a std::array would drop __m128i's alignment attribute
    for (std::size_t c = 0; c < 4; ++c) table[c] = load(planes[c].data());
    const __m128i low_bits = _mm_set1_epi8(15);
    for (const Block& block : blocks_) {
        const __m128i source = _mm_and_si128(load(row + block.base), low_bits);
        const __m128i left = _mm_shuffle_epi8(source, load(block.left.data()));
        const __m128i right = _mm_shuffle_epi8(source, load(block.right.data()));
        const __m128i take_low = load(block.takes.data());
        const __m128i take_high = load(block.takes.data() + 8);
        // Most blocks have each column's neighbour in its colour: nothing to mix.
        const bool alike = _mm_movemask_epi8(_mm_cmpeq_epi8(left, right)) == 0xFFFF;
        __m128i mixed[4];
        for (std::size_t c = 0; c < 4; ++c)
            mixed[c] = alike ? _mm_shuffle_epi8(table[c], left)
                             : mix4(_mm_shuffle_epi8(table[c], left),
                                    _mm_shuffle_epi8(table[c], right), take_low, take_high);
        const __m128i low01 = _mm_unpacklo_epi8(mixed[0], mixed[1]);
        const __m128i high01 = _mm_unpackhi_epi8(mixed[0], mixed[1]);
        const __m128i low23 = _mm_unpacklo_epi8(mixed[2], mixed[3]);
        const __m128i high23 = _mm_unpackhi_epi8(mixed[2], mixed[3]);
        auto* out = reinterpret_cast<__m128i*>(to);
        _mm_storeu_si128(out, _mm_unpacklo_epi16(low01, low23));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(low01, low23));
        _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(high01, high23));
        _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(high01, high23));
        to += 16;
    }
    for (std::size_t i = 16 * blocks_.size(); i < columns_.size(); ++i) {
        const Tap t = columns_[i];
        *to++ = mix(argb[row[t.index] & 15u], argb[row[t.index + (t.weight != 0)] & 15u], t.weight);
    }
}
#else
void PictureScaler::across_blocks(const std::uint8_t*, const std::array<std::uint32_t, 16>&,
                                  std::uint32_t*) const {}
#endif

const std::uint32_t* PictureScaler::across(const std::uint8_t* attributes,
                                           const std::array<std::uint32_t, 16>& argb, int y) {
    for (int i = 0; i < 2; ++i)
        if (cached_[i] == y) return cache_[i].data();
    const int slot = oldest_;
    oldest_ = 1 - oldest_;
    cached_[slot] = y;
    const std::uint8_t* row = attributes + y * screen_width;
    if (!blocks_.empty()) {
        std::memcpy(attributes_.data(), row, screen_width);
        across_blocks(attributes_.data(), argb, cache_[slot].data());
        return cache_[slot].data();
    }
    for (int x = 0; x < screen_width; ++x) line_[x] = argb[row[x] & 15u];
    line_[screen_width] = line_[screen_width - 1];
    std::uint32_t* to = cache_[slot].data();
    if (sharp_columns_) {
        for (const Tap& t : columns_) *to++ = line_[t.index];
        return cache_[slot].data();
    }
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        left_[i] = line_[columns_[i].index];
        right_[i] = line_[columns_[i].index + 1];
    }
    mix_columns(left_.data(), right_.data(), column_takes_.data(), to, columns_.size());
    return cache_[slot].data();
}

PictureScaler::Rows PictureScaler::reach(int first, int last) const {
    Rows reached{0, 0};
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const Tap t = rows_[r];
        if (t.index > last || t.index + (t.weight != 0) < first) continue;
        if (reached.end == 0) reached.first = r;
        reached.end = r + 1;
    }
    reached.first += fit_.box.y;
    reached.end += fit_.box.y;
    return reached;
}

void PictureScaler::draw_rows(const std::uint8_t* attributes,
                              const std::array<std::uint32_t, 16>& argb, std::uint32_t* out,
                              int pitch, Rows rows) {
    cached_ = {-1, -1};
    const std::size_t width = columns_.size();
    for (int y = rows.first; y < rows.end; ++y) {
        const Tap t = rows_[static_cast<std::size_t>(y - fit_.box.y)];
        std::uint32_t* to = out + static_cast<std::ptrdiff_t>(y - rows.first) * pitch + fit_.box.x;
        const std::uint32_t* top = across(attributes, argb, t.index);
        if (t.weight == 0) {
            std::memcpy(to, top, width * sizeof *to);
            continue;
        }
        mix_rows(top, across(attributes, argb, t.index + 1), t.weight, to, width);
    }
}

PictureScaler::Rows PictureScaler::draw(const std::uint8_t* attributes,
                                        const std::array<std::uint32_t, 16>& argb,
                                        std::uint32_t* out, int pitch, int first, int last) {
    const Rows rows = reach(first, last);
    draw_rows(attributes, argb, out + static_cast<std::ptrdiff_t>(rows.first) * pitch, pitch, rows);
    return rows;
}

} // namespace rr
