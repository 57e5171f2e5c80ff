#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "machine/screen.hpp"

namespace rr {

inline constexpr int text_rows = 30;
inline constexpr int text_columns = 80;

// The 80x30 text grid of 8x16 cells over the screen, with its cursor and text colour.
// Column 81 is the cursor waiting after column 80.
class TextGrid {
  public:
    explicit TextGrid(Screen& screen) : screen_(screen) {}

    int row() const { return row_; }
    int column() const { return column_; }
    std::uint8_t colour() const { return colour_; }

    void home() { row_ = column_ = 1; }
    void set_colour(std::uint8_t colour) { colour_ = colour; }
    void locate(int row, int column); // 1..30, 1..80
    void print(std::string_view text, bool line_end);
    void tab_to(int column);

  private:
    void put_glyph(unsigned char c);
    void next_row();

    Screen& screen_;
    int row_ = 1;
    int column_ = 1;
    std::uint8_t colour_ = 15;
};

// Renders numbers through a numeric format of '#' fields ("###:##.## "): each field
// right-aligned, rounded half away from zero, a 0 before the point below 1, and a number
// too wide written whole after "%". Literal characters stand as they are.
// Throws IllegalFunctionCall when the numbers do not match the fields.
std::string format_numbers(std::string_view format, std::span<const float> numbers);

} // namespace rr
