#include "web/page_board.hpp"

#include <emscripten.h>

#include <string>

#include "settings/settings.hpp"

// The page's side, in page_board.js.
extern "C" {
void rr_board_start();
void rr_board_copy(char* out, int size);
}

// Whether the settings table takes the text the page has waiting, `size` bytes of UTF-8, for
// the board's address (0) or the player's name (1): the desktop's rules, in the page.
extern "C" EMSCRIPTEN_KEEPALIVE int rr_page_board_takes(int which, int size) {
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    rr_board_copy(text.data(), size + 1);
    text.resize(static_cast<std::size_t>(size));
    rr::Settings scratch;
    const rr::SettingRow* row = rr::find_setting(which == 0 ? "board" : "name");
    return row != nullptr && rr::read_value(*row, text, scratch).empty() ? 1 : 0;
}

namespace rr {

void start_page_board() {
    rr_board_start();
}

} // namespace rr
