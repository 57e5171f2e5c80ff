// Placeholder until the title screen lands.
#include "app/screens.hpp"
namespace rr {
Next show_title_screen(Game& g) { return run_main_menu(g); }
Next run_main_menu(Game& g) { wait_for_key(g.m); return Next::exit; }
}
