#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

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

    // Fills the region around (x, y); gives the first and last rows it painted, between
    // which it painted every row, the region being connected.
    std::pair<int, int> from(int x, int y) {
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
        return {top_, bottom_};
    }

  private:
    std::uint8_t* row(int y) const { return pixels_ + y * screen_width; }

    // Paints the run starting at x up to the next border pixel or the screen's edge, and
    // returns where it stopped.
    int paint(std::uint8_t* r, int y, int x) {
        const int end = paint_to_border_(r, x, fill_, border_);
        top_ = std::min(top_, y);
        bottom_ = std::max(bottom_, y);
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
    int top_ = screen_height, bottom_ = -1;
};

} // namespace

// With memchr and memset, which the C library tunes for the processor it runs on.
int paint_to_border(std::uint8_t* row, int x, std::uint8_t fill, std::uint8_t border) {
    const int end = find_colour(row, x, border);
    std::memset(row + x, fill, end - x);
    return end;
}

// Scanline fill of the 4-connected region of non-border pixels around the seed.
void Screen::flood_fill(int x, int y, std::uint8_t fill, std::uint8_t border) {
    ++revision_;
    if (at(x, y) == border) return;
    std::pair<int, int> rows;
    if (fill == border) {
        rows = RegionFill<false>(pixels_.data(), fill, border, fill_stack_, nullptr).from(x, y);
    } else {
        fill_seen_.assign(static_cast<std::size_t>(words_per_row) * screen_height, 0);
        rows = RegionFill<true>(pixels_.data(), fill, border, fill_stack_, fill_seen_.data())
                   .from(x, y);
    }
    mark(rows.first, rows.second);
}

} // namespace rr
