// Placeholder until the text grid lands.
#include "platform/text.hpp"
#include <stdexcept>
namespace rr {
// Both values are stored as given, so the caller keeps them in range; no pixel is touched.
void TextGrid::locate(int r, int c) { row_ = r; column_ = c; }
void TextGrid::print(std::string_view, bool) { throw std::logic_error("unimplemented"); }
void TextGrid::tab_to(int) { throw std::logic_error("unimplemented"); }
void TextGrid::line_end() { throw std::logic_error("unimplemented"); }
void TextGrid::put_glyph(unsigned char) { throw std::logic_error("unimplemented"); }
}
