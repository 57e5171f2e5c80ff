#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "machine/font.hpp"
#include "psf_font.hpp"
#include "test_support.hpp"

namespace rr {
namespace {

using test::Rig;

const tools::PsfFont& vga_font() {
    static const tools::PsfFont font = tools::read_psf(VGA_FONT);
    return font;
}

TEST(VgaFont, TheFontFileHoldsTheStandardDesign) {
    // The R of the title: two-pixel strokes, a serif at the top left and a foot at the bottom
    // left that a thin or mirrored design lacks.
    const std::array<std::uint8_t, 16> r = {0x00, 0x00, 0xFC, 0x66, 0x66, 0x66, 0x7C, 0x6C,
                                            0x66, 0x66, 0x66, 0xE6, 0x00, 0x00, 0x00, 0x00};
    const auto rows = vga_font().glyph(U'R');
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_TRUE(std::equal(rows.begin(), rows.end(), r.begin()));
}

TEST(VgaFont, EveryPrintableCharacterIsTheGlyphTheUnicodeTableGivesIt) {
    for (char32_t c = ' '; c <= '~'; ++c) {
        const auto rows = vga_font().glyph(c);
        ASSERT_EQ(rows.size(), 16u) << "U+" << std::hex << unsigned(c);
        EXPECT_TRUE(std::equal(rows.begin(), rows.end(), font_glyphs[c].begin()))
            << static_cast<char>(c);
    }
}

TEST(VgaFont, ScreensShowTheRowsOfTheFontFile) {
    struct Case {
        Next screen;
        int row, column;
        char32_t c;
        std::uint8_t colour;
    };
    const Case cases[] = {
        {Next::title, 14, 37, U'R', 15},      // the first letter of the title
        {Next::about, 5, 40, U'2', 14},       // the version's 2
        {Next::instructions, 7, 7, U'j', 14}, // "object": a descender and a hook to the left
        {Next::about, 12, 43, U'@', 15},      // the address's at sign
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.m.set_text_colour(14);
        rig.stop_at_frame(3);
        ASSERT_FALSE(rig.run(c.screen));
        const auto rows = vga_font().glyph(c.c);
        const int x0 = 8 * (c.column - 1), y0 = 16 * (c.row - 1);
        for (int v = 0; v < 16; ++v)
            for (int u = 0; u < 8; ++u)
                ASSERT_EQ(rig.px(x0 + u, y0 + v), (rows[v] & (0x80 >> u)) ? c.colour : 0)
                    << "row " << c.row << " column " << c.column << " pixel " << u << "," << v;
    }
}

} // namespace
} // namespace rr
