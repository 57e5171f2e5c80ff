#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/screen.hpp"

namespace rr {

namespace {

// Rows are searched eight pixels to a word, and memchr where the library does it faster.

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
int find_other(const std::uint8_t* row, int from, int to, std::uint8_t v) {
    if (from < to && row[from] != v) return from;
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

// The first x from `from` on whose pixel is v, or the screen width.
int find_colour(const std::uint8_t* row, int from, std::uint8_t v) {
    const void* hit = std::memchr(row + from, v, screen_width - from);
    return hit ? static_cast<int>(static_cast<const std::uint8_t*>(hit) - row) : screen_width;
}

// The last x before `to` whose pixel is v, or -1.
int find_colour_before(const std::uint8_t* row, int to, std::uint8_t v) {
    if (to == 0 || row[to - 1] == v) return to - 1;
    const std::uint64_t pattern = bytes_of(v);
    int x = to;
    for (; x >= 32; x -= 32) {
        const std::uint64_t z0 = zero_bytes(load(row + x - 32) ^ pattern);
        const std::uint64_t z1 = zero_bytes(load(row + x - 24) ^ pattern);
        const std::uint64_t z2 = zero_bytes(load(row + x - 16) ^ pattern);
        const std::uint64_t z3 = zero_bytes(load(row + x - 8) ^ pattern);
        if ((z0 | z1 | z2 | z3) != 0) break;
    }
    for (; x >= 8; x -= 8)
        if (const std::uint64_t hit = zero_bytes(load(row + x - 8) ^ pattern))
            return x - 8 + last_set_byte(hit);
    while (x > 0 && row[x - 1] != v) --x;
    return x - 1;
}

// A queued span: row y is to be searched over columns left..right, which are filled in row
// y - dy, the row it was reached from; the columns just beyond them there are border or filled.
struct Span {
    int y, left, right, dy;
};

std::uint32_t pack(Span s) {
    return static_cast<std::uint32_t>(s.y) << 21 | static_cast<std::uint32_t>(s.left) << 11 |
           static_cast<std::uint32_t>(s.right) << 1 | (s.dy > 0 ? 1u : 0u);
}

Span unpack(std::uint32_t v) {
    return {static_cast<int>(v >> 21), static_cast<int>(v >> 11 & 1023),
            static_cast<int>(v >> 1 & 1023), v & 1 ? 1 : -1};
}

// A span withdrawn from the stack: empty, and on no row, so it is nobody's neighbour.
const std::uint32_t withdrawn = pack({511, 1, 0, 1});

constexpr int words_per_row = screen_width / 64;
static_assert(screen_width % 64 == 0);

} // namespace

// Scanline fill of the 4-connected region of non-border pixels around the seed. A run of
// non-border pixels between two border pixels (or the screen's edge) is filled at once; it
// queues the next row over its width, and its own row's neighbour where it reaches beyond the
// span that found it. When fill and border differ a bit per pixel marks what is done, since a
// filled pixel then looks like any other; otherwise a filled pixel is itself border.
void Screen::flood_fill(int x, int y, std::uint8_t fill, std::uint8_t border) {
    ++revision_;
    if (at(x, y) == border) return;
    const bool marked = fill != border;
    if (marked) fill_seen_.assign(static_cast<std::size_t>(words_per_row) * screen_height, 0);
    const auto seen = [&](int px, int py) {
        return fill_seen_[py * words_per_row + px / 64] >> (px % 64) & 1;
    };
    const auto paint = [&](int py, int left, int right) {
        std::memset(row(py) + left, fill, right - left + 1);
        if (!marked) return;
        std::uint64_t* bits = &fill_seen_[py * words_per_row];
        for (int px = left; px <= right;) {
            const int n = std::min(64 - px % 64, right - px + 1);
            bits[px / 64] |= (n == 64 ? ~0ull : ((1ull << n) - 1)) << (px % 64);
            px += n;
        }
    };

    fill_stack_.clear();
    {
        const std::uint8_t* r = row(y);
        const int left = find_colour_before(r, x, border) + 1;
        const int right = find_colour(r, x, border) - 1;
        paint(y, left, right);
        if (y > 0) fill_stack_.push_back(pack({y - 1, left, right, -1}));
        if (y + 1 < screen_height) fill_stack_.push_back(pack({y + 1, left, right, 1}));
    }
    while (!fill_stack_.empty()) {
        const Span span = unpack(fill_stack_.back());
        fill_stack_.pop_back();
        if (span.left > span.right) continue;
        const std::size_t below = fill_stack_.size();
        const int py = span.y, dy = span.dy;
        const std::uint8_t* r = row(py);
        for (int px = span.left; px <= span.right;) {
            px = find_other(r, px, span.right + 1, border);
            if (px > span.right) break;
            // A run is either wholly done or not at all.
            const int end = find_colour(r, px, border);
            if (marked && seen(px, py)) {
                px = end + 1;
                continue;
            }
            const int left = px == span.left ? find_colour_before(r, px, border) + 1 : px;
            const int right = end - 1;
            // Where the run reaches beyond the span, the row it came from is searched there
            // too. A border-coloured star splits a run into spans queued side by side; those of
            // them this run covers are done, and spare that search where they lie.
            int ahead = span.right + 2;
            for (std::size_t i = below; i > 0 && right > span.right; --i) {
                const Span next = unpack(fill_stack_[i - 1]);
                if (next.y != py || next.dy != dy || next.left < left || next.left > right) break;
                if (next.left - 1 <= ahead) ahead = std::max(ahead, next.right + 2);
                if (next.right > right) {
                    fill_stack_[i - 1] = pack({py, right + 2, next.right, dy});
                    break;
                }
                fill_stack_[i - 1] = withdrawn;
            }
            paint(py, left, right);
            if (py + dy >= 0 && py + dy < screen_height)
                fill_stack_.push_back(pack({py + dy, left, right, dy}));
            if (left <= span.left - 2)
                fill_stack_.push_back(pack({py - dy, left, span.left - 2, -dy}));
            if (ahead <= right) fill_stack_.push_back(pack({py - dy, ahead, right, -dy}));
            px = end + 1;
        }
        // Leftmost first, so runs grow rightwards, where memchr finds their ends.
        std::reverse(fill_stack_.begin() + static_cast<std::ptrdiff_t>(below), fill_stack_.end());
    }
}

} // namespace rr
