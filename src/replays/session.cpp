#include "replays/session.hpp"

#include <utility>

#include "screens/flow.hpp"

namespace rr {

Session::Session(Host& host, std::string game_version, std::vector<RaceKeeper*> keepers)
    : recording_(host), machine_(recording_), game_(machine_),
      recorder_(recording_, game_, std::move(game_version), std::move(keepers)) {
    game_.listener = &recorder_;
}

void Session::run(const std::function<void(Next)>& entering) {
    machine_.set_screen_mode();
    run_screens(Next::title, game_, [this, &entering](Next next) {
        recorder_.entering(next);
        if (entering) entering(next);
    });
}

} // namespace rr
