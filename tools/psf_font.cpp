/*
 * Loads a PSF1 font in file order: the four-byte header, the glyph rows, then one Unicode entry
 * for each glyph. The reader only moves forward, so these steps cannot be reordered. Lookups then
 * go from code point to glyph number to a slice of the rows.
 */
#include "psf_font.hpp"

#include <zlib.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace rr::tools {

namespace {

constexpr std::uint8_t magic[2] = {0x36, 0x04};
constexpr std::uint8_t mode_512 = 0x01;     // 512 glyphs instead of 256
constexpr std::uint8_t mode_table = 0x06;   // a Unicode table follows the glyphs
constexpr std::uint16_t sequence = 0xFFFE;  // starts a sequence of code points for one glyph
constexpr std::uint16_t glyph_end = 0xFFFF; // ends a glyph's entry in the table

// unique_ptr skips the deleter for a null handle, so a failed open never reaches gzclose.
struct GzClose {
    void operator()(gzFile file) const { gzclose(file); }
};

class Reader {
  public:
    explicit Reader(const std::filesystem::path& path)
        : path_(path), file_(gzopen(path.c_str(), "rb")) {
        if (!file_) fail("cannot read");
    }

    void read(void* into, unsigned size) {
        // gzread gives a smaller count at the end of the file and -1 on an error; both fail here.
        if (gzread(file_.get(), into, size) != static_cast<int>(size)) fail("ends early:");
    }

    std::uint16_t read_u16() {
        std::uint8_t bytes[2];
        read(bytes, 2);
        // The low byte comes first: 0x41, 0x00 reads as 0x0041.
        return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error(what + " " + path_.string());
    }

  private:
    std::filesystem::path path_;
    std::unique_ptr<gzFile_s, GzClose> file_;
};

} // namespace

std::span<const std::uint8_t> PsfFont::glyph(char32_t code) const {
    const auto it = glyph_of.find(code);
    if (it == glyph_of.end()) return {};
    // The span points into `rows`, so it must not outlive the font. At height 16, glyph 3 starts
    // at byte 48.
    return std::span(rows).subspan(static_cast<std::size_t>(it->second) * height, height);
}

PsfFont read_psf(const std::filesystem::path& path) {
    Reader in(path);
    std::uint8_t header[4];
    in.read(header, 4);
    if (header[0] != magic[0] || header[1] != magic[1]) in.fail("not a PSF1 font:");
    const std::uint8_t mode = header[2];
    if (!(mode & mode_table)) in.fail("no Unicode table in");
    const int glyphs = (mode & mode_512) ? 512 : 256;

    PsfFont font;
    font.height = header[3];
    font.rows.resize(static_cast<std::size_t>(glyphs) * font.height);
    in.read(font.rows.data(), static_cast<unsigned>(font.rows.size()));
    for (int g = 0; g < glyphs; ++g) {
        bool in_sequence = false; // a sequence shows several code points as one glyph
        for (std::uint16_t code = in.read_u16(); code != glyph_end; code = in.read_u16()) {
            // Once a sequence starts, the rest of the entry is skipped: 0041 0391 FFFE 0041 030A
            // FFFF maps only U+0041 and U+0391. try_emplace keeps the first glyph for a repeated
            // code point.
            if (code == sequence)
                in_sequence = true;
            else if (!in_sequence)
                font.glyph_of.try_emplace(code, g);
        }
    }
    return font;
}

} // namespace rr::tools
