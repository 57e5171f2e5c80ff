#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string_view>

#include "desktop/car_icon.hpp"
#include "desktop/record_keeper.hpp"
#include "desktop/records_table.hpp"
#include "game/game.hpp"
#include "hosts/sdl/sdl_host.hpp"
#include "machine/illegal.hpp"
#include "machine/machine.hpp"
#include "screens/flow.hpp"

namespace {

// Runs the game until EXIT, a window close or a stop signal; gives the exit status.
// The host outlives the game and closes the window and the sound when this returns.
int play(rr::SdlHost& host) {
    try {
        const rr::RgbaImage icon = rr::car_icon();
        host.set_icon(icon.width, icon.height, icon.rgba);
        rr::Machine machine(host);
        rr::Game game(machine);
        game.on_win = rr::record_keeper();
        rr::run_game(game);
        return 0;
    } catch (const rr::QuitRequested&) {
        return 0;
    } catch (const rr::IllegalFunctionCall&) {
        std::fputs("Illegal function call\n", stderr);
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "roadrumbler: %s\n", e.what());
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--records") return rr::print_records(std::cout);
    std::unique_ptr<rr::SdlHost> host;
    try {
        host = std::make_unique<rr::SdlHost>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "roadrumbler: cannot open a window: %s\n", e.what());
        return 1;
    }
    const int status = play(*host);
    host.reset();
    return status;
}
