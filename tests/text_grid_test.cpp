/*
 * Exercises TextGrid, which draws glyphs into the pixels of a Screen and keeps a cursor counted
 * from 1. The tests place the cursor with locate, print or tab, then check where it ends and read
 * the text back by matching pixels against the font table. Much depends on column 81: after a full
 * row the cursor waits there, and the next glyph or line end decides where it goes.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "machine/font.hpp"
#include "machine/screen.hpp"
#include "machine/text.hpp"

namespace rr {
namespace {

// screen must stay declared before text, which is constructed from it; members are built in that
// order.
struct TextGridTest : ::testing::Test {
    Screen screen;
    TextGrid text{screen};

    // With a nonzero colour, pixels that a later print leaves alone can be told from those it sets
    // to 0.
    void paint(std::uint8_t colour) {
        for (int y = 0; y < screen_height; ++y) std::fill_n(screen.row(y), screen_width, colour);
    }

    // The character whose glyph a cell shows (any colour), '?' for anything else.
    char cell(int row, int column) const {
        // Takes the first printable code whose 8 by 16 pattern matches; bit 0x80 is the leftmost
        // pixel. A cell still filled with a nonzero colour counts as fully lit, so it does not
        // read as a blank.
        for (int c = ' '; c <= '~'; ++c) {
            bool same = true;
            for (int v = 0; v < 16 && same; ++v)
                for (int u = 0; u < 8 && same; ++u) {
                    const bool lit = screen.at((column - 1) * 8 + u, (row - 1) * 16 + v) != 0;
                    same = lit == ((font_glyphs[c][v] & (0x80 >> u)) != 0);
                }
            if (same) return static_cast<char>(c);
        }
        return '?';
    }

    // A text row read back, trailing blanks dropped.
    std::string row_text(int row) const {
        std::string s;
        for (int column = 1; column <= text_columns; ++column) s += cell(row, column);
        // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result
        // is empty.
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }

    std::pair<int, int> cursor() const { return {text.row(), text.column()}; }
};

TEST_F(TextGridTest, GlyphSetsWholeCellInTextColourOverZero) {
    paint(9);
    text.set_colour(12);
    // Row 3, column 5 covers x 32 to 39 and y 32 to 47, from (5 - 1) * 8 and (3 - 1) * 16.
    text.locate(3, 5);
    const auto before = screen.revision();
    text.print("\xDB", false); // a code point above 127 indexes the table unsigned
    EXPECT_EQ(screen.revision(), before + 1);
    for (int v = 0; v < 16; ++v)
        for (int u = 0; u < 8; ++u) {
            const bool lit = font_glyphs[0xDB][v] & (0x80 >> u);
            EXPECT_EQ(screen.at(32 + u, 32 + v), lit ? 12 : 0) << u << "," << v;
        }
    // Neighbours of the cell keep their pixels.
    EXPECT_EQ(screen.at(31, 40), 9);
    EXPECT_EQ(screen.at(40, 40), 9);
    EXPECT_EQ(screen.at(36, 31), 9);
    EXPECT_EQ(screen.at(36, 48), 9);

    // A space must clear the glyph under it, since the unlit pixels are written too.
    text.locate(3, 5);
    text.print(" ", false);
    for (int v = 0; v < 16; ++v)
        for (int u = 0; u < 8; ++u) EXPECT_EQ(screen.at(32 + u, 32 + v), 0);
}

TEST_F(TextGridTest, PrintPlacesTextAndLineEnds) {
    struct Case {
        int row, column;
        int length;
        bool line_end;
        std::pair<int, int> first; // where the first glyph lands
        std::pair<int, int> after;
    };
    // 22 characters from column 59 end at column 80 and stay on the row. From column 60 they would
    // need column 81, so the whole text starts on row 2 and leaves the cursor at 23.
    const Case cases[] = {
        {6, 29, 78, true, {7, 1}, {8, 1}},  // too long for the row: line end first
        {1, 1, 80, true, {1, 1}, {2, 1}},   // a full row ends one row down, not two
        {1, 1, 80, false, {1, 1}, {1, 81}}, // waits after column 80
        {1, 59, 22, false, {1, 59}, {1, 81}}, {1, 60, 22, false, {2, 1}, {2, 23}},
        {1, 81, 1, false, {2, 1}, {2, 2}},   // waiting: no columns left
        {1, 81, 0, true, {}, {2, 1}},        // waiting: a line end moves one row
        {1, 1, 100, false, {1, 1}, {2, 21}}, // longer than a row wraps glyph by glyph
        {3, 5, 0, false, {}, {3, 5}},         {3, 5, 0, true, {}, {4, 1}},
    };
    for (const auto& c : cases) {
        std::string s;
        for (int i = 0; i < c.length; ++i) s += static_cast<char>('A' + i % 26);
        text.locate(c.row, c.column);
        text.print(s, c.line_end);
        const auto where = ::testing::Message() << c.row << "," << c.column << " +" << c.length;
        EXPECT_EQ(cursor(), c.after) << where;
        if (c.length > 0) {
            EXPECT_EQ(cell(c.first.first, c.first.second), 'A') << where;
        }
    }
}

TEST_F(TextGridTest, ParagraphFromMidRowTakesWholeRows) {
    const std::string_view lines[] = {
        "The object of the game is to finish the race with a minimum car damage. Every ",
        "time you hit a brick your car gets damaged. If the car gets too much damage you ",
        "lose. Try going fast so you can beat your time record while trying not to hit   ",
        "the bricks. On the top of the play screen you see current car speed, relative",
        "distance from start, the amount of damage, and timer.",
    };
    // From column 29 only 52 columns remain, so the first line, 78 characters long, starts on row
    // 7. The five lines then take rows 7 to 11; the second and third are exactly 80 long and must
    // not add an empty row.
    text.locate(6, 29);
    for (auto line : lines) text.print(line, true);
    text.print("", true);
    text.print("", true);
    EXPECT_EQ(row_text(6), "");
    for (int i = 0; i < 5; ++i) {
        const std::string_view line = lines[i];
        EXPECT_EQ(row_text(7 + i), line.substr(0, line.find_last_not_of(' ') + 1));
    }
    EXPECT_EQ(row_text(12), "");
    EXPECT_EQ(row_text(13), "");
    EXPECT_EQ(cursor(), std::make_pair(14, 1));
}

TEST_F(TextGridTest, TabToBlanksUpToColumn) {
    struct Case {
        int row, column, tab;
        std::pair<int, int> after;
    };
    const Case cases[] = {
        {2, 1, 25, {2, 25}},
        {2, 25, 25, {2, 25}},
        {2, 30, 25, {3, 25}}, // past the column: line end first
        {2, 81, 80, {3, 80}},
    };
    for (const auto& c : cases) {
        paint(9);
        text.locate(c.row, c.column);
        text.tab_to(c.tab);
        const auto where = ::testing::Message() << c.row << "," << c.column << " tab " << c.tab;
        EXPECT_EQ(cursor(), c.after) << where;
        // Blanks start at the old cursor, or at column 1 when the tab had to move down a row.
        const int first = c.after.first == c.row ? c.column : 1;
        for (int column = first; column < c.tab; ++column)
            EXPECT_EQ(cell(c.after.first, column), ' ') << where << " column " << column;
        // The blanks stop one cell short: the tab's own column keeps its pixels.
        EXPECT_EQ(screen.at((c.tab - 1) * 8, (c.after.first - 1) * 16), 9) << where;
        if (c.after.first != c.row) { // the row left behind keeps its pixels
            EXPECT_EQ(screen.at(screen_width - 1, (c.row - 1) * 16), 9) << where;
        }
    }
}

TEST_F(TextGridTest, LineEndOnRows29And30ScrollsAllButRow30) {
    // Rows 1 to 30 get 'A' to '^', all different and all within the range that cell can read.
    auto letter = [](int row) { return std::string(1, static_cast<char>('A' + row - 1)); };
    struct Case {
        int row, column;
        std::string_view text;
        bool line_end;
        bool scrolls;
        std::string row29;
        std::pair<int, int> after;
    };
    const Case cases[] = {
        {28, 7, "", true, false, letter(29), {29, 1}},
        {29, 7, "", true, true, "", {29, 1}},
        {30, 3, "", true, true, "", {29, 1}},
        {30, 81, "Z", false, true, "Z", {29, 2}}, // a glyph waiting after column 80
    };
    for (const auto& c : cases) {
        for (int row = 1; row <= text_rows; ++row) {
            text.locate(row, 1);
            // No line end here, since one on row 29 or 30 would scroll the letters already placed.
            text.print(letter(row), false);
        }
        text.locate(c.row, c.column);
        text.print(c.text, c.line_end);
        const auto where = ::testing::Message() << c.row << "," << c.column;
        EXPECT_EQ(cursor(), c.after) << where;
        // After a scroll row 1 shows B, the letter of row 2, and row 28 shows that of row 29. Row
        // 30 keeps its own, so it does not move up into row 29.
        for (int row = 1; row <= 28; ++row)
            EXPECT_EQ(row_text(row), letter(c.scrolls ? row + 1 : row)) << where << " row " << row;
        EXPECT_EQ(row_text(29), c.row29) << where;
        EXPECT_EQ(row_text(30), letter(30)) << where;
    }
}

} // namespace
} // namespace rr
