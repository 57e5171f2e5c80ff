#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace rr {

inline constexpr int screen_width = 640;
inline constexpr int screen_height = 480;

struct Rgb6 {
    std::uint8_t r = 0, g = 0, b = 0; // 0..63 each
    friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

using Palette = std::array<Rgb6, 16>;

// The standard 16-colour default palette.
const Palette& default_palette();

// A rectangle of captured colour attributes.
struct Sprite {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // row by row
    std::uint8_t at(int u, int v) const { return pixels[v * width + u]; }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

// The 640x480 screen of colour attributes 0..15 and its palette. Coordinates here are
// whole pixels; range checks and rounding belong to the Machine. Every change bumps
// revision(), so a host can skip presenting when nothing was touched, and each row keeps the
// revision that last wrote it, so a host compares only the rows written since it presented.
class Screen {
  public:
    Screen();

    std::uint8_t at(int x, int y) const { return pixels_[y * screen_width + x]; }
    const std::uint8_t* data() const { return pixels_.data(); }
    std::uint8_t* row(int y) { return pixels_.data() + y * screen_width; }
    const Palette& palette() const { return palette_; }
    std::uint64_t revision() const { return revision_; }
    // The revision of the last operation that wrote row y; a palette change writes no row.
    std::uint64_t row_revision(int y) const { return row_revisions_[y]; }

    void clear();
    void set_palette(int attribute, Rgb6 rgb);
    void set_palette(const Palette& palette);
    void plot(int x, int y, std::uint8_t colour);                   // clipped
    void line(int x1, int y1, int x2, int y2, std::uint8_t colour); // clipped, ends inclusive
    void box(int x1, int y1, int x2, int y2, std::uint8_t colour);  // outline, clipped
    void fill(int x1, int y1, int x2, int y2, std::uint8_t colour); // clipped
    void ellipse(int cx, int cy, int half_x, int half_y, std::uint8_t colour);
    void flood_fill(int x, int y, std::uint8_t fill, std::uint8_t border);
    Sprite capture(int x1, int y1, int x2, int y2) const; // corners inclusive, on screen
    void put(int x, int y, const Sprite& sprite);         // wholly on screen
    // After writing rows first..last through row(): a new revision, for those rows too.
    void touch(int first, int last) {
        ++revision_;
        mark(first, last);
    }

  private:
    // Rows first..last written by the operation of this revision. One copy for all the
    // operations, to keep the browser's module small.
    [[gnu::noinline]] void mark(int first, int last);

    // Aligned, so that every row starts on a cache line: the fill paints in aligned blocks.
    alignas(64) std::array<std::uint8_t, screen_width * screen_height> pixels_{};
    Palette palette_;
    std::uint64_t revision_ = 0;
    std::array<std::uint64_t, screen_height> row_revisions_{};
    std::vector<std::uint32_t> fill_stack_; // kept between fills to avoid reallocating
    std::vector<std::uint64_t> fill_seen_;
};

} // namespace rr
