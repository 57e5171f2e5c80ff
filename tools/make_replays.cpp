// Makes the corpus of replays in a folder (tests/replays/): races the autopilot plays on the
// headless host through the game's own screens, each kept as the desktop program keeps it,
// with a listing of what each must give, expected.txt. Made again only when the game changes
// on purpose:
//   cmake --build build --target make_replays && build/bin/make_replays tests/replays
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "headless_game.hpp"
#include "recorded_game.hpp"
#include "replays/replay_check.hpp"
#include "replays/replay_file.hpp"

namespace {

using rr::KeyCode;
using rr::RecordedGame;
using Driver = std::function<KeyCode(RecordedGame&)>;

// Speeds up to `speed` with the buffer empty, then dodges.
Driver dodge_at(float speed) {
    return [speed](RecordedGame& g) {
        const rr::RaceState& race = g.game.race;
        if (g.m.keys().size() == 0 && race.speed < speed) return rr::key_up;
        if (g.m.keys().size() == 0 && race.speed > speed) return rr::key_down;
        return rr::autopilot::dodge(race);
    };
}

// Drives into the bricks until `hits`, then dodges; Esc once `rows` rows have passed after.
Driver hits_then(int hits, Driver then, float esc_at_rows = 0) {
    return [=](RecordedGame& g) {
        const rr::RaceState& race = g.game.race;
        if (race.damage < static_cast<float>(hits)) return rr::autopilot::seek(race);
        if (esc_at_rows > 0 && race.rows_passed >= esc_at_rows) return rr::key_esc;
        return then(g);
    };
}

// Presses `key` on every frame, past the speed's limit, and gives up after `rows` rows.
Driver hold(KeyCode key, float rows) {
    return [=](RecordedGame& g) {
        if (g.game.race.rows_passed >= rows) return rr::key_esc;
        return g.m.keys().size() < 2 ? key : rr::autopilot::dodge(g.game.race);
    };
}

struct Race {
    const char* name;
    Driver race;
    double time_of_day = 12 * 3600.0;
    int races = 1;           // the last of them is kept
    bool whole_game = false; // `race` drives the title screen too
};

// A race given up just after a hit, and PLAY chosen at once with keys typed after it: the
// next race inherits the tone still sounding and the keys waiting.
Driver inherit_a_tone() {
    return [typed = false](RecordedGame& g) mutable {
        const bool first = g.kept.empty();
        if (g.screen == rr::Next::race)
            return !first || g.game.race.damage == 0 ? rr::autopilot::seek(g.game.race)
                                                     : rr::key_esc;
        if (g.screen != rr::Next::title || g.m.keys().size() > 0) return rr::key_none;
        if (first) return rr::key_enter;
        if (typed) return rr::key_none;
        typed = true;
        g.m.keys().push(rr::key_enter);
        g.m.keys().push(rr::key_left);
        return rr::key_up;
    };
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_replays FOLDER\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    std::vector<Race> races = {
        {"won-in-a-minute", dodge_at(10)},
        {"won-at-the-start-speed", dodge_at(3)},
        {"won-with-4-hits", hits_then(4, dodge_at(8))},
        {"won-across-midnight", dodge_at(10), 23 * 3600.0 + 59 * 60 + 30},
        {"lost-seeking-the-bricks", hits_then(5, dodge_at(3))},
        {"lost-hits-while-the-tone-sounds",
         [](RecordedGame& g) {
             if (g.m.keys().size() == 0 && g.game.race.speed < 10) return rr::key_up;
             return rr::autopilot::seek(g.game.race);
         }},
        {"lost-across-midnight", hits_then(5, dodge_at(3)), 86400 - 20},
        {"speed-held-at-10", hold(rr::key_up, 30)},
        {"speed-held-at-1", hold(rr::key_down, 4)},
        {"esc-at-once", [](RecordedGame&) { return rr::key_esc; }},
        {"esc-after-10-rows", hits_then(0, dodge_at(5), 10)},
        {"second-race-of-a-game", dodge_at(10), 12 * 3600.0, 2},
        {"inherits-a-tone-and-keys", inherit_a_tone(), 12 * 3600.0, 2, true},
    };
    for (int hits = 1; hits <= 4; ++hits) {
        static std::vector<std::string> names;
        names.push_back("esc-after-" + std::to_string(hits) + "-hits");
        races.push_back({names.back().c_str(), hits_then(hits, dodge_at(6), 20)});
    }

    std::ofstream listing(folder / "expected.txt");
    listing << "# replay file, then what replay_verifier prints for it\n";
    for (const Race& r : races) {
        RecordedGame g(r.time_of_day);
        g.play(r.races, r.whole_game ? r.race : rr::play_races(r.race), 200'000);
        if (static_cast<int>(g.kept.size()) < r.races) {
            std::fprintf(stderr, "%s: the race did not end\n", r.name);
            return 1;
        }
        const rr::Replay& replay = g.kept.back().replay;
        const auto bytes = rr::encode_replay(replay);
        const std::string file = std::string(r.name) + ".replay";
        std::ofstream(folder / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        const rr::ReplayCheck check = rr::check_replay(replay);
        char line[256];
        std::snprintf(line, sizeof line, "%s, state %016" PRIx64,
                      rr::check_line(replay, check).c_str(), check.final_hash);
        listing << file << "\t" << line << "\n";
        std::printf("%-36s %6zu bytes  %s\n", file.c_str(), bytes.size(), line);
        if (!check.reproduces) return 1;
    }
    return 0;
}
