#include "recorded_game.hpp"

#include "screens/flow.hpp"

namespace rr {

RecordedGame::RecordedGame(double time_of_day) : host(time_of_day) {
    game.on_win = [this](const WonRace& race) { recorder.won(race); };
}

void RecordedGame::play(int races, const std::function<KeyCode(RecordedGame&)>& driver,
                        std::int64_t frames) {
    struct Enough {};
    host.set_frame_limit(host.frame() + frames);
    host.on_frame([&](std::int64_t) {
        if (static_cast<int>(kept.size()) >= races) throw Enough{};
        const KeyCode key = driver(*this);
        if (!key.empty()) m.keys().push(key);
    });
    try {
        m.set_screen_mode();
        run_screens(Next::title, game, [this](Next next) {
            screen = next;
            recorder.entering(next);
        });
    } catch (const Enough&) {
    } catch (const QuitRequested&) {
        recorder.quit();
    }
    host.on_frame({});
}

std::function<KeyCode(RecordedGame&)> play_races(std::function<KeyCode(RecordedGame&)> race) {
    return [race = std::move(race), waited = 0](RecordedGame& g) mutable -> KeyCode {
        if (g.screen == Next::race) {
            waited = 0;
            return race(g);
        }
        // The title's menu starts at PLAY; an outcome screen ends with its sound, a second on.
        if (g.screen == Next::title) return g.m.keys().size() == 0 ? key_enter : key_none;
        return ++waited == 60 * 8 ? KeyCode::ascii(' ') : key_none;
    };
}

} // namespace rr
