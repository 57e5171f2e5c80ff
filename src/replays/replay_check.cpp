#include "replays/replay_check.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "machine/machine.hpp"
#include "replays/game_state.hpp"
#include "replays/playback_host.hpp"
#include "replays/replay_file.hpp"
#include "screens/flow.hpp"

namespace rr {

namespace {

// The machine and the game as the race found them.
void restore(const Replay& replay, Machine& m, Game& game) {
    const ReplayStart& start = replay.start;
    m.set_screen_mode();
    for (int i = 0; i < 16; ++i) {
        const Rgb6 c = start.palette[static_cast<std::size_t>(i)];
        m.set_palette_entry(static_cast<float>(i), packed_rgb(c.r, c.g, c.b));
    }
    m.set_text_colour(start.text_colour);
    m.random().set_state(start.random_state);
    for (const KeyCode& key : start.keys) m.keys().push(key);
    m.restore_sound_end(start.sound_end.value_or(0));
    restore_game_state(game, replay.game_state);
}

// PLAY, then the outcome screen; gives the screen the race led to.
Next run_race_again(Game& game) {
    const Next after = run(Next::race, game);
    if (after == Next::win || after == Next::lose) run(after, game);
    return after;
}

ReplayOutcome outcome_of(Next after) {
    if (after == Next::win) return ReplayOutcome::won;
    if (after == Next::lose) return ReplayOutcome::lost;
    return ReplayOutcome::abandoned;
}

// Digits, a dot, digits, with no leading zero: the versions the game's build gives itself.
bool version_number(std::string_view text) {
    const auto number = [](std::string_view part) {
        return !part.empty() && part.size() <= 4 && (part.size() == 1 || part[0] != '0') &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const auto dot = text.find('.');
    return dot != std::string_view::npos && number(text.substr(0, dot)) &&
           number(text.substr(dot + 1));
}

} // namespace

std::optional<std::string> version_trouble(std::string_view version,
                                           std::span<const std::string_view> same_rules) {
    if (!version_number(version)) return "damaged replay: its game version is no version";
    if (std::find(same_rules.begin(), same_rules.end(), version) != same_rules.end())
        return std::nullopt;
    std::string judged;
    for (std::size_t i = 0; i < same_rules.size(); ++i)
        judged += (i == 0                       ? ""
                   : i + 1 == same_rules.size() ? " and "
                                                : ", ") +
                  std::string(same_rules[i]);
    return "a race of version " + std::string(version) + ": this game knows the rules of " +
           judged + " only";
}

ReplayCheck check_replay(const Replay& replay) {
    if (const auto trouble = version_trouble(replay.game_version)) throw ReplayError(*trouble);
    Game* running = nullptr;
    PlaybackHost host(replay.start, replay.stream, [&running](const Screen& screen) {
        return race_state_hash(screen, running->race);
    });
    Machine m(host);
    Game game(m);
    running = &game;
    std::optional<WonRace> won;
    game.on_win = [&won](const WonRace& race) { won = race; };

    restore(replay, m, game);
    ReplayCheck check;
    std::optional<Next> after; // the screen the race led to, once it has ended
    try {
        after = run(Next::race, game);
        if (*after == Next::win || *after == Next::lose) run(*after, game);
    } catch (const ReplayEnded&) {
    } catch (const ReplayDiverged& diverged) {
        check.differs_at = diverged.frame;
    } catch (...) {
        // An operation refused (an illegal function call): the race went elsewhere.
        check.differs_at = host.frame();
    }
    if (after) check.outcome = outcome_of(*after);
    if (won) {
        check.minutes = static_cast<int>(won->minutes);
        check.hundredths = static_cast<int>(std::lround(static_cast<double>(won->seconds) * 100));
    }
    check.speed = static_cast<int>(game.race.speed);
    check.hits = static_cast<int>(game.race.damage);
    check.final_hash = race_state_hash(m.screen(), game.race);
    check.pace = host.pace();
    if (check.differs_at < 0 && !host.used_up())
        check.differs_at = host.overrun_frame() >= 0 ? host.overrun_frame() : host.frame();
    if (check.differs_at < 0 && (!after || check.final_hash != replay.stream.final_hash))
        check.differs_at = host.frame();
    check.reproduces = check.differs_at < 0 && check.outcome == replay.outcome &&
                       check.minutes == replay.minutes && check.hundredths == replay.hundredths &&
                       check.speed == replay.speed && check.hits == replay.hits;
    return check;
}

void watch_replay(const Replay& replay, Host& shown) {
    PlaybackHost host(replay.start, replay.stream, {}, &shown);
    Machine m(host);
    Game game(m);
    restore(replay, m, game);
    try {
        run_race_again(game);
    } catch (const ReplayEnded&) {
    } catch (const QuitRequested&) {
    }
}

std::string outcome_text(ReplayOutcome outcome, int minutes, int hundredths, int speed, int hits) {
    char text[96];
    const char* names[] = {"won", "lost", "abandoned"};
    if (outcome == ReplayOutcome::won)
        std::snprintf(text, sizeof text, "won %d:%02d.%02d, speed %d, hits %d", minutes,
                      hundredths / 100, hundredths % 100, speed, hits);
    else
        std::snprintf(text, sizeof text, "%s, speed %d, hits %d", names[static_cast<int>(outcome)],
                      speed, hits);
    return text;
}

std::string claimed_text(const Replay& r) {
    return outcome_text(r.outcome, r.minutes, r.hundredths, r.speed, r.hits);
}

std::string check_line(const Replay& replay, const ReplayCheck& check) {
    std::string claimed = claimed_text(replay);
    if (replay.game_version != same_rules_versions[0])
        claimed += " (a race of version " + replay.game_version + ")";
    if (check.reproduces) return claimed;
    if (check.differs_at >= 0)
        return claimed + ": does not reproduce: the race differs from frame " +
               std::to_string(check.differs_at);
    return claimed + ": does not reproduce: the race gives " +
           outcome_text(check.outcome, check.minutes, check.hundredths, check.speed, check.hits);
}

} // namespace rr
