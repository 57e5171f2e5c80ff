#include <cstdio>
#include <exception>

#include "game/game.hpp"
#include "hosts/web/web_host.hpp"
#include "machine/illegal.hpp"
#include "machine/machine.hpp"
#include "screens/flow.hpp"

// The game in a web page, until EXIT; the page then says so, and reloading starts again.
int main() {
    static rr::WebHost host;
    try {
        rr::Machine machine(host);
        rr::Game game(machine);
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
