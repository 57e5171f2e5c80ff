#include "hosts/picture/notice_label.hpp"

#include <algorithm>
#include <string>

#include "machine/font.hpp"

namespace rr {

namespace {

constexpr std::size_t most_lines = 3;

// The words of `text` in lines of at most `width` characters; a word longer than a line is
// cut.
std::vector<std::string> lines_of(std::string_view text, std::size_t width) {
    std::vector<std::string> lines(1);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t space = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, space - at);
        at = space + 1;
        if (word.empty()) continue;
        std::string& line = lines.back();
        if (line.empty() || line.size() + 1 + word.size() <= width) {
            if (!line.empty()) line += ' ';
            line += word.substr(0, width - line.size());
        } else {
            lines.emplace_back(word.substr(0, width));
        }
    }
    if (lines.size() > most_lines) {
        lines.resize(most_lines);
        std::string& last = lines.back();
        last = last.substr(0, std::min(last.size(), width - 3)) + "...";
    }
    return lines;
}

} // namespace

void text_boxes(std::string_view text, int x, int y, int size, std::vector<Box>& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto& glyph = font_glyphs[static_cast<unsigned char>(text[i])];
        for (int v = 0; v < 16; ++v)
            for (int u = 0; u < 8;) {
                if (!(glyph[v] & (0x80 >> u))) {
                    ++u;
                    continue;
                }
                const int first = u;
                while (u < 8 && (glyph[v] & (0x80 >> u))) ++u;
                out.push_back({x + (static_cast<int>(i) * 8 + first) * size, y + v * size,
                               (u - first) * size, size});
            }
    }
}

NoticeLabel notice_label(const Box& box, std::string_view text) {
    const int size = std::max(1, box.w / screen_width);
    const int columns = box.w / (8 * size) - 2;
    const std::vector<std::string> lines = lines_of(text, static_cast<std::size_t>(columns));
    const int line_height = 16 * size;
    const int height = static_cast<int>(lines.size()) * line_height + 8 * size;
    NoticeLabel label{{box.x, box.y + box.h - height, box.w, height}, {}};
    int y = label.band.y + 4 * size;
    for (const std::string& line : lines) {
        text_boxes(line, box.x + 8 * size, y, size, label.ink);
        y += line_height;
    }
    return label;
}

} // namespace rr
