// Placeholder until the instructions and about screens land.
#include "app/screens.hpp"
namespace rr {
Next show_instructions_screen(Game&) { return Next::title; }
Next show_about_screen(Game&) { return Next::title; }
}
