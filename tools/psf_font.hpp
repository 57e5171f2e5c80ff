#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <vector>

namespace rr::tools {

// A console font in PSF version 1, gzip-compressed or not: 256 or 512 glyphs 8 pixels wide,
// one byte a row with the leftmost pixel in the top bit, and the Unicode table that says
// which code points each glyph shows.
struct PsfFont {
    int height = 0;
    std::vector<std::uint8_t> rows;   // the glyphs one after another, `height` bytes each
    std::map<char32_t, int> glyph_of; // each code point to the first glyph that lists it

    // The rows of the glyph the Unicode table gives `code`, or an empty span.
    std::span<const std::uint8_t> glyph(char32_t code) const;
};

// Reads a PSF1 font with a Unicode table; throws std::runtime_error when the file is missing,
// is no such font or ends early.
PsfFont read_psf(const std::filesystem::path& path);

} // namespace rr::tools
