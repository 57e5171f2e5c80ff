#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/picture/frame_convert.hpp"
#include "hosts/picture/picture_fit.hpp"
#include "machine/screen.hpp"

namespace rr {

// Draws the picture into 32-bit pixels of the output's size in software, as fit_picture
// places it: the same picture that enlarging by the whole factor and then filtering down
// to the box gives, in one pass, from weights worked out once for the output's size.
class PictureScaler {
  public:
    // How a row is scaled across: by the fastest way the processor has, or, for the tests to
    // compare, portably.
    enum class Across { fastest, portable };
    PictureScaler(int out_w, int out_h, bool integer_scale, Across way = Across::fastest);

    int out_w() const { return out_w_; }
    int out_h() const { return out_h_; }
    const PictureFit& fit() const { return fit_; }

    struct Rows {
        int first, end; // output rows first..end-1
    };
    // Draws the output rows that the screen's rows first..last (inclusive) reach into `out`,
    // whose rows start `pitch` pixels apart; the margins are left alone. Gives the output
    // rows drawn.
    Rows draw(const std::uint8_t* attributes, const std::array<std::uint32_t, 16>& argb,
              std::uint32_t* out, int pitch, int first, int last);
    // The output rows that the screen's rows first..last (inclusive) reach; none when
    // end == first.
    Rows reach(int first, int last) const;
    // Draws output rows `rows` of the picture into `out`, the first of them at `out` and the
    // next `pitch` pixels on; the margins are left alone.
    void draw_rows(const std::uint8_t* attributes, const std::array<std::uint32_t, 16>& argb,
                   std::uint32_t* out, int pitch, Rows rows);

  private:
    // An output pixel: the source pixel `index`, mixed with the next one by weight/256.
    struct Tap {
        int index;
        std::uint32_t weight;
    };
    static std::vector<Tap> taps(int out, int in, int factor);
    // Sixteen output columns whose pixels and neighbours lie within sixteen source pixels from
    // `base`: each column's pixel and neighbour as offsets from it, and its weight.
    struct Block {
        int base;
        std::array<std::uint8_t, 16> left, right;
        std::array<std::uint16_t, 16> takes;
    };
    void make_blocks();
    void across_blocks(const std::uint8_t* row, const std::array<std::uint32_t, 16>& argb,
                       std::uint32_t* to) const;
    const std::uint32_t* across(const std::uint8_t* attributes,
                                const std::array<std::uint32_t, 16>& argb, int y);

    int out_w_, out_h_;
    PictureFit fit_;
    std::vector<Tap> columns_, rows_;
    bool sharp_columns_ = false; // every column one source pixel: a whole factor across
    // A screen row in 32-bit pixels, its last one twice so a column's neighbour is always there.
    std::array<std::uint32_t, screen_width + 1> line_{};
    // Across, with neighbours to mix: each column's pixel, its neighbour, and its weight
    // once a channel.
    std::vector<std::uint32_t> left_, right_;
    std::vector<std::uint16_t> column_takes_;
    // Where the processor looks bytes up sixteen at a time: the columns in blocks, the last
    // columns_.size() % 16 the portable way. Empty where some block spans too many pixels.
    std::vector<Block> blocks_;
    // A screen row's attributes, with room after them for the last block's sixteen-byte load.
    std::array<std::uint8_t, screen_width + 16> attributes_{};
    // The last two screen rows scaled across, with the screen row each holds.
    std::array<std::vector<std::uint32_t>, 2> cache_;
    std::array<int, 2> cached_{-1, -1};
    int oldest_ = 0;
};

} // namespace rr
