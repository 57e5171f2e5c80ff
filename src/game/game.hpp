#pragma once

#include <string>

#include "game/race_state.hpp"
#include "machine/machine.hpp"

namespace rr {

// A race just won as the win screen shows it: the time, carried as printed, and the speed
// and the hits at the finish.
struct WonRace {
    float minutes = 0;
    float seconds = 0;
    float speed = 0;
    float hits = 0;
};

// Told how each race goes, the moment it is known: set by the program that keeps the races,
// so that the game itself writes nothing.
class RaceListener {
  public:
    virtual ~RaceListener() = default;
    // PLAY was chosen: the race is about to be prepared.
    virtual void started() {}
    // The race has ended, before any screen that follows it is drawn.
    virtual void ended(RaceOutcome outcome) = 0;
    // The race won, once the win screen has read its time and before that screen is shown.
    virtual void won(const WonRace& race) = 0;
};

// Everything that passes from screen to screen.
struct Game {
    explicit Game(Machine& machine) : m(machine) {}

    Machine& m;
    RaceState race;
    Sprite car_sprite;
    Sprite brick_sprite;
    std::string time_format;
    float menu_choice = 1;
    RaceListener* listener = nullptr;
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
