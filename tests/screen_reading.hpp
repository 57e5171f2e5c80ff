#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "machine/font.hpp"
#include "test_support.hpp"

namespace rr::test {

// True when the cell at text `row` and `column` shows `c` in `colour` on colour 0.
inline bool cell_shows(const Rig& rig, int row, int column, unsigned char c, std::uint8_t colour) {
    const auto& glyph = font_glyphs[c];
    const int x0 = 8 * (column - 1), y0 = 16 * (row - 1);
    for (int v = 0; v < 16; ++v)
        for (int u = 0; u < 8; ++u) {
            const std::uint8_t want = (glyph[v] & (0x80 >> u)) ? colour : 0;
            if (rig.px(x0 + u, y0 + v) != want) return false;
        }
    return true;
}

inline ::testing::AssertionResult shows_text(const Rig& rig, int row, int column,
                                             std::string_view text, std::uint8_t colour) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = column + static_cast<int>(i);
        if (!cell_shows(rig, row, c, static_cast<unsigned char>(text[i]), colour))
            return ::testing::AssertionFailure() << "row " << row << " column " << c;
    }
    return ::testing::AssertionSuccess();
}

// For each colour shown on a text row, the first and last column it touches.
using RowInk = std::map<int, std::pair<int, int>>;

inline RowInk ink_in_row(const Rig& rig, int row) {
    RowInk ink;
    for (int y = 16 * (row - 1); y < 16 * row; ++y)
        for (int x = 0; x < screen_width; ++x)
            if (const int colour = rig.px(x, y); colour != 0) {
                const int column = x / 8 + 1;
                auto [it, fresh] = ink.try_emplace(colour, column, column);
                it->second.first = std::min(it->second.first, column);
                it->second.second = std::max(it->second.second, column);
            }
    return ink;
}

// Drives the game from the title screen with keys at the given frames; true once a race has
// begun, which shows as the orange the race preparation gives palette entry 6.
inline bool race_begins(const std::vector<std::pair<int, KeyCode>>& script) {
    Rig rig;
    for (const auto& [frame, key] : script) rig.host.press_at(frame, key);
    const Rgb6 orange{63, 35, 0};
    rig.stop_when([&](std::int64_t frame) { return rig.palette()[6] == orange || frame > 600; });
    rig.run(Next::title);
    return rig.palette()[6] == orange;
}

} // namespace rr::test
