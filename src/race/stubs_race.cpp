// Placeholder until the race lands.
#include "race/race.hpp"
namespace rr {
void prepare_race(Game&) {}
void draw_race_screen(Game&) {}
RaceOutcome run_race(Game&) { return RaceOutcome::abandoned; }
// Both result screens go straight back to the title, drawing nothing and awaiting no key.
Next show_win_screen(Game&) { return Next::title; }
Next show_lose_screen(Game&) { return Next::title; }
}
