#include "recorded_game.hpp"

namespace rr {

void RecordedGame::Keeper::keep(const Replay& replay, const std::optional<Record>& record) {
    if (record)
        won = Kept{replay, record, replay};
    else
        g.kept.push_back({replay, std::nullopt, std::nullopt});
    if (g.also) g.also->keep(replay, record);
}

void RecordedGame::Keeper::lengthen(const Replay& replay) {
    if (won) {
        won->replay = replay;
        g.kept.push_back(*std::exchange(won, std::nullopt));
    }
    if (g.also) g.also->lengthen(replay);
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
        session.run([this](Next next) { screen = next; });
    } catch (const Enough&) {
    } catch (const QuitRequested&) {
        session.end();
    }
    host.on_frame({});
}

std::function<KeyCode(RecordedGame&)> play_races(std::function<KeyCode(RecordedGame&)> race,
                                                 int key_after) {
    return [race = std::move(race), key_after, waited = 0](RecordedGame& g) mutable -> KeyCode {
        if (g.screen == Next::race) {
            waited = 0;
            return race(g);
        }
        // The title's menu starts at PLAY; an outcome screen ends with a key `key_after`
        // frames in.
        if (g.screen == Next::title) return g.m.keys().size() == 0 ? key_enter : key_none;
        return ++waited == key_after ? KeyCode::ascii(' ') : key_none;
    };
}

} // namespace rr
