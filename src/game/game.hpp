#pragma once

#include <string>

#include "game/race_state.hpp"
#include "machine/machine.hpp"

namespace rr {

// Everything that passes from screen to screen.
struct Game {
    explicit Game(Machine& machine) : m(machine) {}

    Machine& m;
    RaceState race;
    Sprite car_sprite;
    Sprite brick_sprite;
    std::string time_format;
    float menu_choice = 1;
};

// The values the title screen's restart point sets, in its order: a new race's minutes, row
// and rows passed, its minute starting at the clock's reading now, and the race time's format.
void set_restart_values(Game& game);

// What the dispatch loop runs next.
enum class Next { title, race, win, lose, instructions, about, exit };

// Polls until a key comes; the key is used up. Each poll waits for the next 60 Hz frame.
inline void wait_for_key(Machine& m) {
    while (m.poll_key().empty()) {
    }
}

} // namespace rr
