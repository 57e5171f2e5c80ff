// The flood fill's AVX2 painter, which the fill takes where the processor has AVX2.
#include "machine/fill_painters.hpp"

#if defined(__x86_64__)

#include <algorithm>
#include <bit>
#include <immintrin.h>

#include "machine/screen.hpp"

#define AVX2 __attribute__((target("avx2")))

namespace rr {

namespace {

AVX2 __m256i* block_at(std::uint8_t* p) {
    return reinterpret_cast<__m256i*>(p);
}

// A bit for each of the block's pixels that is of the border colour.
AVX2 unsigned border_lanes(__m256i pixels, __m256i borders) {
    return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(pixels, borders)));
}

// Finishes the run start..end-1, whose whole blocks in between are painted: a run of a block
// or more gets a block at each end, overlapping those; a shorter one is painted in its
// block's lanes, the others stored as they were.
AVX2 int paint_ends(std::uint8_t* row, int start, int end, __m256i fills) {
    if (end - start >= 32) {
        _mm256_storeu_si256(block_at(row + start), fills);
        _mm256_storeu_si256(block_at(row + end - 32), fills);
        return end;
    }
    const int px = std::min(start, screen_width - 32);
    const __m256i lanes =
        _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                         21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    const __m256i from =
        _mm256_cmpgt_epi8(lanes, _mm256_set1_epi8(static_cast<char>(start - px - 1)));
    const __m256i to = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(end - px)), lanes);
    const __m256i pixels = _mm256_loadu_si256(block_at(row + px));
    _mm256_storeu_si256(block_at(row + px),
                        _mm256_blendv_epi8(pixels, fills, _mm256_and_si256(from, to)));
    return end;
}

} // namespace

bool has_avx2() {
    return __builtin_cpu_supports("avx2");
}

// Like paint_to_border, 32 pixels to a block: blocks are searched and, with no border in them,
// painted in the same pass, four at a time while they are clear. The blocks are aligned with the
// row (far faster than straddling cache lines), and the run's unaligned ends are painted last;
// nothing past the run is written.
AVX2 int paint_to_border_avx2(std::uint8_t* row, int start, std::uint8_t fill,
                              std::uint8_t border) {
    const __m256i fills = _mm256_set1_epi8(static_cast<char>(fill));
    const __m256i borders = _mm256_set1_epi8(static_cast<char>(border));
    if (start > screen_width - 32) {
        // In the row's last block; its pixels before start are not this run's.
        const int px = screen_width - 32, from = start - px;
        const unsigned m =
            border_lanes(_mm256_loadu_si256(block_at(row + px)), borders) >> from << from;
        return paint_ends(row, start, m ? px + std::countr_zero(m) : screen_width, fills);
    }
    // Up to the first whole block.
    int x = (start + 32) & ~31;
    const unsigned head = border_lanes(_mm256_loadu_si256(block_at(row + start)), borders) &
                          ~0u >> (32 - (x - start));
    if (head) return paint_ends(row, start, start + std::countr_zero(head), fills);
    for (; x + 128 <= screen_width; x += 128) {
        const __m256i p0 = _mm256_loadu_si256(block_at(row + x));
        const __m256i p1 = _mm256_loadu_si256(block_at(row + x + 32));
        const __m256i p2 = _mm256_loadu_si256(block_at(row + x + 64));
        const __m256i p3 = _mm256_loadu_si256(block_at(row + x + 96));
        const __m256i any = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi8(p0, borders), _mm256_cmpeq_epi8(p1, borders)),
            _mm256_or_si256(_mm256_cmpeq_epi8(p2, borders), _mm256_cmpeq_epi8(p3, borders)));
        if (!_mm256_testz_si256(any, any)) break;
        _mm256_storeu_si256(block_at(row + x), fills);
        _mm256_storeu_si256(block_at(row + x + 32), fills);
        _mm256_storeu_si256(block_at(row + x + 64), fills);
        _mm256_storeu_si256(block_at(row + x + 96), fills);
    }
    for (; x < screen_width; x += 32) {
        const __m256i p = _mm256_loadu_si256(block_at(row + x));
        if (const unsigned m = border_lanes(p, borders))
            return paint_ends(row, start, x + std::countr_zero(m), fills);
        _mm256_storeu_si256(block_at(row + x), fills);
    }
    return paint_ends(row, start, screen_width, fills);
}

} // namespace rr

#undef AVX2

#endif
