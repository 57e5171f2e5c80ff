#include "race/race.hpp"

namespace rr {

// Dark red with one line, four seconds of silence, then a key; the palette goes back to
// its defaults on the way out.
Next show_lose_screen(Game& game) {
    Machine& m = game.m;
    m.clear_screen();
    m.set_palette_entry(0, packed_rgb(30, 0, 0));
    m.set_text_colour(11);
    m.locate(10, 30);
    m.print_text("SORRY, YOU LOSE");
    m.play_music("l1 p1 p1");
    wait_for_key(m);
    m.reset_palette();
    return Next::title;
}

} // namespace rr
