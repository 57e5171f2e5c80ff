#pragma once

namespace rr::tools {

// The character the display adapter's code page 437 shows for `byte`: ASCII from 32 to 126,
// pictures below 32 and a house at 127, then accented letters, box drawing, shades and
// blocks, Greek letters and mathematics. 0 shows nothing and gives 0.
char32_t code_page_437(unsigned char byte);

} // namespace rr::tools
