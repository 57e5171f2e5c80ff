#include <cstdio>
#include <ctime>
#include <exception>

#include "game/game.hpp"
#include "hosts/web/web_host.hpp"
#include "machine/illegal.hpp"
#include "machine/machine.hpp"
#include "records/record.hpp"
#include "screens/flow.hpp"
#include "web/page_records.hpp"

// The game in a web page, until EXIT; the page then says so, and reloading starts again.
// The races won are kept in the page, the best five shown under the picture.
int main() {
    static rr::WebHost host;
    try {
        rr::Machine machine(host);
        rr::Game game(machine);
        // Dated in the browser's time zone, which emscripten's localtime follows.
        game.on_win = [](const rr::WonRace& race) {
            rr::keep_page_record(rr::record_of(race, std::time(nullptr)));
        };
        rr::show_page_records();
        rr::run_game(game);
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
