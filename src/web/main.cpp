#include <cstdio>
#include <exception>

#include "game/game.hpp"
#include "hosts/web/web_host.hpp"
#include "machine/illegal.hpp"
#include "machine/machine.hpp"
#include "replays/race_recorder.hpp"
#include "replays/recording_host.hpp"
#include "screens/flow.hpp"
#include "web/page_board.hpp"
#include "web/page_records.hpp"
#include "web/page_replays.hpp"

// The game in a web page, until EXIT; the page then says so, and reloading starts again.
// A page opened with a replay plays it first. Each race is recorded; the races won are kept
// in the page with their replays, the best five shown under the picture.
int main() {
    static rr::WebHost host;
    try {
        rr::show_page_records();
        rr::start_page_board();
        rr::watch_page_link(host);
        rr::RecordingHost recording(host);
        rr::Machine machine(recording);
        rr::Game game(machine);
        rr::RaceRecorder recorder(recording, game, ROADRUMBLER_VERSION, rr::page_replay_keeper());
        game.on_win = [&recorder](const rr::WonRace& race) {
            recorder.won(race);
            rr::keep_page_win(race);
        };
        machine.set_screen_mode();
        rr::run_screens(rr::Next::title, game,
                        [&recorder](rr::Next next) { recorder.entering(next); });
        host.show_end("ROADRUMBLER has ended", false);
        return 0;
    } catch (const rr::IllegalFunctionCall& e) {
        host.show_end(e.what(), true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "roadrumbler: %s\n", e.what());
        host.show_end("ROADRUMBLER stopped on an error", true);
    }
    return 1;
}
