#include "machine/text.hpp"

#include <algorithm>

#include "machine/font.hpp"

namespace rr {

namespace {

constexpr int cell_width = 8;
constexpr int cell_height = 16;
constexpr int scroll_rows = 29; // rows 1..29 scroll; row 30 never moves

} // namespace

void TextGrid::locate(int row, int column) {
    row_ = row;
    column_ = column;
}

void TextGrid::print(std::string_view text, bool line_end) {
    const int columns_left = text_columns + 1 - column_;
    if (column_ > 1 && static_cast<int>(text.size()) > columns_left) next_row();
    for (char c : text) put_glyph(static_cast<unsigned char>(c));
    if (line_end) next_row();
}

void TextGrid::tab_to(int column) {
    if (column_ > column) next_row();
    while (column_ < column) put_glyph(' ');
}

void TextGrid::put_glyph(unsigned char c) {
    if (column_ > text_columns) next_row();
    const auto& glyph = font_glyphs[c];
    const int top = (row_ - 1) * cell_height;
    const int left = (column_ - 1) * cell_width;
    for (int v = 0; v < cell_height; ++v) {
        std::uint8_t* pixel = screen_.row(top + v) + left;
        for (int u = 0; u < cell_width; ++u)
            pixel[u] = (glyph[v] & (0x80 >> u)) ? colour_ : std::uint8_t{0};
    }
    screen_.touch(top, top + cell_height - 1);
    ++column_;
}

void TextGrid::next_row() {
    column_ = 1;
    if (row_ < scroll_rows) {
        ++row_;
        return;
    }
    row_ = scroll_rows;
    // Rows 1..29 are contiguous pixel rows: move rows 2..29 up one cell and blank row 29.
    std::uint8_t* first = screen_.row(0);
    std::uint8_t* last = screen_.row(scroll_rows * cell_height);
    std::copy(screen_.row(cell_height), last, first);
    std::fill(screen_.row((scroll_rows - 1) * cell_height), last, std::uint8_t{0});
    screen_.touch(0, scroll_rows * cell_height - 1);
}

} // namespace rr
