#pragma once

#include <string>

#include "machine/machine.hpp"
#include "game/race_state.hpp"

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

// What the dispatch loop runs next.
enum class Next { title, race, win, lose, instructions, about, exit };

// Polls until a key comes; the key is used up. Each poll waits for the next 60 Hz frame.
inline void wait_for_key(Machine& m) {
    while (m.poll_key().empty()) {
    }
}

} // namespace rr
