#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "machine/host.hpp"
#include "machine/machine.hpp"
#include "replays/race_keeper.hpp"
#include "replays/race_recorder.hpp"
#include "replays/recording_host.hpp"

namespace rr {

// A game put together on any host: the recording host around it, the machine, the game and
// the dispatch loop, every race recorded and handed to the keepers as it finishes. The
// desktop, the page, the tests and the tools all play through one.
class Session {
  public:
    Session(Host& host, std::string game_version, std::vector<RaceKeeper*> keepers);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Machine& machine() { return machine_; }
    Game& game() { return game_; }

    // Sets the screen mode and runs the screens from the title screen until EXIT. `entering`,
    // when given, is told each screen before it runs. A QuitRequested passes through.
    void run(const std::function<void(Next)>& entering = {});
    // The game has ended by what passed through run (a window closed, a stop signal): a race
    // whose outcome is known is kept as far as it went, one still running is dropped.
    void end() { recorder_.quit(); }

  private:
    RecordingHost recording_;
    Machine machine_;
    Game game_;
    RaceRecorder recorder_;
};

} // namespace rr
