#pragma once

#include "game/game.hpp"

namespace rr {

// The restart point: draws the title screen, then hands over to the main menu.
Next show_title_screen(Game& game);
Next run_main_menu(Game& game);
Next show_instructions_screen(Game& game);
Next show_about_screen(Game& game);

} // namespace rr
