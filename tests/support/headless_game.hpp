#pragma once

#include <functional>

#include "game/game.hpp"
#include "hosts/headless/headless_host.hpp"
#include "machine/machine.hpp"

namespace rr {

// The game on the headless host, for the tests, the benchmarks and the screenshot tool: the
// machine as start-up leaves it, with a game on it, run through the game's own dispatch loop
// or straight into a race.
struct HeadlessGame {
    HeadlessHost host;
    Machine m{host};
    Game game{m};

    HeadlessGame() { m.set_screen_mode(); }

    // The dispatch loop from `first` until EXIT; `entering` is told each screen before it
    // runs. What the frame hook throws, and QuitRequested at the frame limit, pass through.
    void play(Next first, const std::function<void(Next)>& entering = {});

    // The restart point's values, then the preparation and the race screen: the race as its
    // first pass finds it, as if PLAY had been chosen.
    void start_race();

    // At every frame, which is every poll of a screen, pushes the key `pick` gives, if any.
    void type_each_frame(std::function<KeyCode()> pick);
};

// A player for the race that reads the bricks' lanes from the race's numbers.
namespace autopilot {

int lane_of(const RaceState& race);
bool has_brick(const RaceState& race, int lane);

// The arrow that moves the car one lane toward `lane`, or no key when it is there.
KeyCode toward(const RaceState& race, int lane);

// The lane nearest the car with no brick of the current row.
int free_lane(const RaceState& race);

// Keeps the car out of the bricks' way, or drives it into the first brick's lane.
KeyCode dodge(const RaceState& race);
KeyCode seek(const RaceState& race);

} // namespace autopilot

} // namespace rr
