#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "machine/fill_painters.hpp"
#include "machine/screen.hpp"

namespace rr {

namespace {

// Short searches go eight pixels to a word; the long ones, to the end of a run, go along with
// its painting further down.

constexpr std::uint64_t bytes_of(std::uint8_t v) {
    return v * 0x0101010101010101ull;
}

std::uint64_t load(const std::uint8_t* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// 0x80 in each byte of w that is zero, nothing elsewhere.
std::uint64_t zero_bytes(std::uint64_t w) {
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    return ~(((w & low7) + low7) | w | low7);
}

int first_set_byte(std::uint64_t mask) {
    if constexpr (std::endian::native == std::endian::little)
        return std::countr_zero(mask) / 8;
    else
        return std::countl_zero(mask) / 8;
}

int last_set_byte(std::uint64_t mask) {
    if constexpr (std::endian::native == std::endian::little)
        return 7 - std::countl_zero(mask) / 8;
    else
        return 7 - std::countr_zero(mask) / 8;
}

// The first x in from..to-1 whose pixel is not v, or to.
int skip_colour(const std::uint8_t* row, int from, int to, std::uint8_t v) {
    const std::uint64_t pattern = bytes_of(v);
    int x = from;
    for (; x + 32 <= to; x += 32) {
        const std::uint64_t d0 = load(row + x) ^ pattern, d1 = load(row + x + 8) ^ pattern;
        const std::uint64_t d2 = load(row + x + 16) ^ pattern, d3 = load(row + x + 24) ^ pattern;
        if ((d0 | d1 | d2 | d3) != 0) break;
    }
    for (; x + 8 <= to; x += 8)
        if (const std::uint64_t diff = load(row + x) ^ pattern) return x + first_set_byte(diff);
    while (x < to && row[x] == v) ++x;
    return x;
}

// The first x in from..to-1 whose pixel is not v; to or more when there is none. Mostly it is
// from itself, which is looked at here without a call.
int find_other(const std::uint8_t* row, int from, int to, std::uint8_t v) {
    return from >= to || row[from] != v ? from : skip_colour(row, from, to, v);
}

// The first x from `from` on whose pixel is v, or the screen width.
int find_colour(const std::uint8_t* row, int from, std::uint8_t v) {
    const void* hit = std::memchr(row + from, v, screen_width - from);
    return hit ? static_cast<int>(static_cast<const std::uint8_t*>(hit) - row) : screen_width;
}

// The last x before `to` whose pixel is v, or -1.
int find_colour_back(const std::uint8_t* row, int to, std::uint8_t v) {
    const std::uint64_t pattern = bytes_of(v);
    int x = to;
    for (; x >= 8; x -= 8)
        if (const std::uint64_t hit = zero_bytes(load(row + x - 8) ^ pattern))
            return x - 8 + last_set_byte(hit);
    while (x > 0 && row[x - 1] != v) --x;
    return x - 1;
}

// The same; mostly it is to - 1, which is looked at here without a call.
int find_colour_before(const std::uint8_t* row, int to, std::uint8_t v) {
    return to == 0 || row[to - 1] == v ? to - 1 : find_colour_back(row, to, v);
}

#if defined(__x86_64__)
#define AVX2 __attribute__((target("avx2")))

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

#undef AVX2
#endif

// A painter paints from x up to the next pixel of the border colour or the screen's edge, and
// returns where it stopped.
using Painter = int (*)(std::uint8_t* row, int x, std::uint8_t fill, std::uint8_t border);

// The fastest painter this processor runs.
Painter best_painter() {
#if defined(__x86_64__)
    static const Painter best = has_avx2() ? paint_to_border_avx2 : paint_to_border;
    return best;
#else
    return paint_to_border;
#endif
}

// Columns left..right of one row.
struct Run {
    int left, right;
};

// A row still to be searched over one run of columns, found filled in the row next to it.
struct Pending {
    int y, dy; // the row to search; the filled one is y - dy
    Run run;
};

std::uint32_t pack(Pending p) {
    return static_cast<std::uint32_t>(p.y) << 21 | static_cast<std::uint32_t>(p.run.left) << 11 |
           static_cast<std::uint32_t>(p.run.right) << 1 | (p.dy > 0 ? 1u : 0u);
}

Pending unpack(std::uint32_t v) {
    return {static_cast<int>(v >> 21),
            v & 1 ? 1 : -1,
            {static_cast<int>(v >> 11 & 1023), static_cast<int>(v >> 1 & 1023)}};
}

constexpr int words_per_row = screen_width / 64;
static_assert(screen_width % 64 == 0);

// At most this many runs fit in a row, each with a border pixel after it.
constexpr int max_runs = screen_width / 2;

// The fill sweeps from row to row while the runs it fills go on touching the next row: the
// runs filled in one row are where the next row is searched. Where a run reaches beyond the
// runs that found it, the row it came from is searched there later, from a stack.
//
// Every filled run sees both rows next to it searched over its width, and a searched run of
// columns always has border or filled pixels just beyond it in the filled row, so only a run
// reaching past those needs the row it came from searched again.
//
// When fill and border differ, a bit per pixel marks what is done, since a filled pixel then
// looks like any other; a run is always filled whole, so any one of its bits tells. When
// they are the same, a filled pixel is itself border and needs no mark.
template <bool Marked>
class RegionFill {
  public:
    RegionFill(std::uint8_t* pixels, std::uint8_t fill, std::uint8_t border,
               std::vector<std::uint32_t>& stack, std::uint64_t* seen)
        : pixels_(pixels), fill_(fill), border_(border), stack_(stack), seen_(seen),
          paint_to_border_(best_painter()) {}

    void from(int x, int y) {
        std::uint8_t* r = row(y);
        const int left = find_colour_before(r, x, border_) + 1;
        const int right = paint(r, y, left) - 1;
        stack_.clear();
        if (y > 0) stack_.push_back(pack({y - 1, -1, {left, right}}));
        if (y + 1 < screen_height) stack_.push_back(pack({y + 1, 1, {left, right}}));
        Run a[max_runs], b[max_runs];
        while (!stack_.empty()) {
            const Pending p = unpack(stack_.back());
            stack_.pop_back();
            Run *front = a, *next = b;
            front[0] = p.run;
            int count = 1;
            for (int py = p.y; count > 0 && py >= 0 && py < screen_height; py += p.dy) {
                count = sweep(py, p.dy, front, count, next);
                std::swap(front, next);
            }
        }
    }

  private:
    std::uint8_t* row(int y) const { return pixels_ + y * screen_width; }

    // Paints the run starting at x up to the next border pixel or the screen's edge, and
    // returns where it stopped.
    int paint(std::uint8_t* r, int y, int x) {
        const int end = paint_to_border_(r, x, fill_, border_);
        if constexpr (Marked) {
            std::uint64_t* bits = seen_ + y * words_per_row;
            for (int px = x; px < end;) {
                const int n = std::min(64 - px % 64, end - px);
                bits[px / 64] |= (n == 64 ? ~0ull : ((1ull << n) - 1)) << (px % 64);
                px += n;
            }
        }
        return end;
    }

    bool seen(int x, int y) const { return seen_[y * words_per_row + x / 64] >> (x % 64) & 1; }

    void push(int y, int dy, int left, int right) {
        if (left <= right) stack_.push_back(pack({y, dy, {left, right}}));
    }

    // Fills the runs of row y that touch the runs in `front`, filled in row y - dy and in
    // order from the left; puts those runs in `next`, in the same order, and returns how many.
    int sweep(int y, int dy, const Run* front, int count, Run* next) {
        std::uint8_t* r = row(y);
        int filled = 0;
        for (int i = 0; i < count; ++i) {
            const int start = front[i].left;
            int edge = front[i].right; // the last column filled in row y - dy so far
            for (int x = find_other(r, start, edge + 1, border_); x <= edge;
                 x = find_other(r, x, edge + 1, border_)) {
                if (Marked && seen(x, y)) {
                    x = find_colour(r, x, border_) + 1;
                    continue;
                }
                const int left = x == start ? find_colour_before(r, x, border_) + 1 : x;
                const int right = paint(r, y, left) - 1;
                next[filled++] = {left, right};
                push(y - dy, -dy, left, start - 2);
                // The runs further on that this one reaches are done in row y; in row y - dy
                // the columns between them and beyond the last are searched back.
                while (i + 1 < count && front[i + 1].left <= right) {
                    push(y - dy, -dy, edge + 2, front[i + 1].left - 2);
                    edge = front[++i].right;
                }
                push(y - dy, -dy, edge + 2, right);
                x = right + 2;
            }
        }
        return filled;
    }

    std::uint8_t* pixels_;
    std::uint8_t fill_, border_;
    std::vector<std::uint32_t>& stack_;
    std::uint64_t* seen_;
    Painter paint_to_border_;
};

} // namespace

// With memchr and memset, which the C library tunes for the processor it runs on.
int paint_to_border(std::uint8_t* row, int x, std::uint8_t fill, std::uint8_t border) {
    const int end = find_colour(row, x, border);
    std::memset(row + x, fill, end - x);
    return end;
}

#if defined(__x86_64__)
bool has_avx2() {
    return __builtin_cpu_supports("avx2");
}

#define AVX2 __attribute__((target("avx2")))

// Like paint_to_border, 32 pixels to a block: blocks are searched and, with no border in them, painted
// in the same pass, four at a time while they are clear. The blocks are aligned with the row
// (far faster than straddling cache lines), and the run's unaligned ends are painted last;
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
#undef AVX2
#endif

// Scanline fill of the 4-connected region of non-border pixels around the seed.
void Screen::flood_fill(int x, int y, std::uint8_t fill, std::uint8_t border) {
    ++revision_;
    if (at(x, y) == border) return;
    if (fill == border) {
        RegionFill<false>(pixels_.data(), fill, border, fill_stack_, nullptr).from(x, y);
        return;
    }
    fill_seen_.assign(static_cast<std::size_t>(words_per_row) * screen_height, 0);
    RegionFill<true>(pixels_.data(), fill, border, fill_stack_, fill_seen_.data()).from(x, y);
}

} // namespace rr
