#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/board_commands.hpp"
#include "desktop/board_sender.hpp"
#include "desktop/folders.hpp"
#include "desktop/options.hpp"
#include "desktop/print_records.hpp"
#include "desktop/replay_commands.hpp"
#include "desktop/replay_files.hpp"
#include "desktop/replay_keeper.hpp"
#include "desktop/screenshot.hpp"
#include "desktop/settings_keeper.hpp"
#include "desktop/window_icon.hpp"
#include "hosts/sdl/sdl_host.hpp"
#include "machine/illegal.hpp"
#include "replays/replay_check.hpp"
#include "replays/replay_file.hpp"
#include "replays/session.hpp"

#ifndef _WIN32
#include "desktop/stop_signals.hpp"
#endif

namespace {

// With a board and a name set, the sender of the races won; none otherwise.
std::unique_ptr<rr::BoardSender> board_sender(const rr::Settings& settings, rr::SdlHost& host) {
    if (settings.board.empty() || settings.name.empty()) return nullptr;
    if (rr::data_folder().empty()) {
        host.notify(std::string("the races are not sent to the board: ") + rr::no_records_folder);
        return nullptr;
    }
    auto sender = std::make_unique<rr::BoardSender>(
        rr::outbox_folder(), rr::BoardClient(settings.board), settings.name,
        [&host](std::string_view text) { host.notify_later(std::string(text)); });
    sender->start();
    return sender;
}

// Runs the game until EXIT, a window close or a stop signal, each race kept in the records
// and the replays' folder, and each race won sent to the board when one is set; gives the
// exit status. The host outlives the game and closes the window and the sound when this
// returns.
int play(rr::SdlHost& host, const rr::Settings& settings) {
    // The writes a killed game left half done go once they are a day old, in the outbox too.
    // With no home folder there is none, and the keeper tells why when a race is kept.
    try {
        rr::remove_abandoned_replay_writes(rr::replays_folder());
        rr::remove_abandoned_replay_writes(rr::outbox_folder());
    } catch (const std::exception&) {
    }
    rr::FolderKeeper keeper(std::nullopt, std::nullopt,
                            [&host](std::string_view text) { host.notify(text); });
    const std::unique_ptr<rr::BoardSender> sender = board_sender(settings, host);
    std::vector<rr::RaceKeeper*> keepers{&keeper};
    if (sender) keepers.push_back(sender.get());
    rr::Session session(host, ROADRUMBLER_VERSION, keepers);
    try {
        host.set_icon(rr::window_icon.width, rr::window_icon.height, rr::window_icon.rgba);
        session.run();
        return 0;
    } catch (const rr::QuitRequested&) {
        session.end();
        return 0;
    } catch (const rr::IllegalFunctionCall&) {
        std::fputs("Illegal function call\n", stderr);
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "roadrumbler: %s\n", e.what());
        return 1;
    }
}

// Plays a replay's race in the window; gives the exit status.
int watch(rr::SdlHost& host, const rr::Replay& replay, const std::string& file) {
    try {
        rr::watch_replay(replay, host);
        return 0;
    } catch (const rr::QuitRequested&) {
        return 0;
    } catch (const rr::ReplayError& e) {
        std::fprintf(stderr, "roadrumbler: %s: %s\n", file.c_str(), e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "roadrumbler: %s\n", e.what());
        return 1;
    }
}

// F12: the screen saved as a PNG, and the player told where, or why not.
void save_screenshots(rr::SdlHost& host) {
    host.on_screenshot([&host](const rr::Screen& screen) {
        const char* home = std::getenv("HOME");
        try {
            const auto config = rr::config_folder();
            const auto user_dirs =
                config.empty() ? config : config.parent_path() / "user-dirs.dirs";
            const auto folder =
                rr::screenshot_folder(std::getenv("XDG_PICTURES_DIR"), user_dirs, home);
            const auto file = rr::save_screenshot(screen, folder, std::time(nullptr));
            host.notify("screenshot saved: " + file.string());
        } catch (const std::exception& e) {
            host.notify(std::string("the screenshot is not saved: ") + e.what());
        }
    });
}

// --submit and --board, with the board and the name of the settings file and the command
// line; no window.
int board_command(const rr::CommandLine& line) {
    const rr::SettingsKeeper settings(rr::config_folder(), line, std::cerr);
    const rr::Settings& set = settings.options();
    if (set.board.empty()) {
        std::cerr << "roadrumbler: no board is set: give --board-url or the board setting\n";
        return 2;
    }
    const rr::BoardClient board(set.board);
    if (line.action == rr::CommandLine::Action::board)
        return rr::print_board(board, std::cout, std::cerr);
    if (set.name.empty()) {
        std::cerr << "roadrumbler: no name is set: give --name or the name setting\n";
        return 2;
    }
    return rr::submit_replay_file(line.replay, board, set.name, std::cout, std::cerr);
}

} // namespace

int main(int argc, char** argv) {
    const rr::CommandLine line = rr::parse_command_line({argv + 1, argv + argc});
    if (line.action == rr::CommandLine::Action::leave) {
        std::fputs(line.out.c_str(), stdout);
        std::fputs(line.err.c_str(), stderr);
        return line.status;
    }
    if (line.action == rr::CommandLine::Action::records) return rr::print_records(std::cout);
    if (line.action == rr::CommandLine::Action::verify)
        return rr::verify_replay_file(line.replay, std::cout, std::cerr);
    if (line.action == rr::CommandLine::Action::submit ||
        line.action == rr::CommandLine::Action::board)
        return board_command(line);
    std::optional<rr::Replay> replay;
    if (line.action == rr::CommandLine::Action::replay) {
        try {
            replay = rr::read_replay_file(line.replay);
        } catch (const rr::ReplayError& e) {
            std::fprintf(stderr, "roadrumbler: %s: %s\n", line.replay.c_str(), e.what());
            return 2;
        }
    }
#ifndef _WIN32
    // Before SDL starts threads of its own, which must leave these signals to it.
    rr::StopSignals signals;
#endif
    rr::SettingsKeeper settings(rr::config_folder(), line, std::cerr);

    std::unique_ptr<rr::SdlHost> host;
    try {
        host = std::make_unique<rr::SdlHost>(settings.options());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "roadrumbler: cannot open a window: %s\n", e.what());
        return 1;
    }
    host->on_options_changed(
        [&settings](const rr::Settings& now) { settings.player_changed(now); });
    save_screenshots(*host);
#ifndef _WIN32
    // Ctrl+Z pauses the game before the process stops, and a hang-up quits as a close does.
    host->on_stop(rr::StopSignals::stop_now);
    signals.watch([&host] { host->request_stop(); }, [&host] { host->request_quit(); });
#endif
    const int status =
        replay ? watch(*host, *replay, line.replay) : play(*host, settings.options());
#ifndef _WIN32
    signals.unwatch();
#endif
    // Where the window was left is remembered with the rest.
    settings.player_changed(host->options());
    return status;
}
