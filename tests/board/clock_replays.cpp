#include "clock_replays.hpp"

#include <optional>
#include <stdexcept>

#include "game/game.hpp"
#include "headless_game.hpp"
#include "hosts/headless/headless_host.hpp"
#include "machine/machine.hpp"
#include "replays/race_recorder.hpp"
#include "replays/recording_host.hpp"
#include "screens/flow.hpp"

namespace rr::board_test {

namespace {

class LyingHost : public Host {
  public:
    LyingHost(HeadlessHost& inner, double steady_rate, bool freeze_day)
        : inner_(inner), steady_rate_(steady_rate), freeze_day_(freeze_day),
          day_(inner.time_of_day()) {}
    void next_frame(const Screen& screen, KeyBuffer& keys) override {
        inner_.next_frame(screen, keys);
    }
    double steady_seconds() override { return inner_.steady_seconds() * steady_rate_; }
    double time_of_day() override { return freeze_day_ ? day_ : inner_.time_of_day(); }
    void queue_tone(double hz, double seconds) override { inner_.queue_tone(hz, seconds); }
    void stop_sound() override { inner_.stop_sound(); }

  private:
    HeadlessHost& inner_;
    double steady_rate_;
    bool freeze_day_;
    double day_;
};

} // namespace

Replay clock_replay(double steady_rate, bool freeze_day) {
    HeadlessHost host;
    LyingHost lying(host, steady_rate, freeze_day);
    RecordingHost recording(lying);
    Machine m(recording);
    Game game(m);
    std::optional<Replay> kept;
    RaceRecorder recorder(recording, game, "2.0",
                          [&](const Replay& r, const std::optional<WonRace>&) { kept = r; });
    game.on_win = [&](const WonRace& race) { recorder.won(race); };
    Next screen = Next::title;
    int waited = 0; // frames on an outcome screen: a key once its sound is over
    struct Enough {};
    host.set_frame_limit(200'000);
    host.on_frame([&](std::int64_t) {
        if (kept) throw Enough{};
        KeyCode key = key_none;
        if (screen == Next::title && m.keys().size() == 0) key = key_enter;
        if (screen == Next::race)
            key =
                m.keys().size() == 0 && game.race.speed < 10 ? key_up : autopilot::dodge(game.race);
        if (screen == Next::win || screen == Next::lose)
            key = ++waited == 60 * 8 ? KeyCode::ascii(' ') : key_none;
        if (!key.empty()) m.keys().push(key);
    });
    try {
        m.set_screen_mode();
        run_screens(Next::title, game, [&](Next next) {
            screen = next;
            recorder.entering(next);
        });
    } catch (const Enough&) {
    }
    if (!kept) throw std::runtime_error("the autopilot's race did not end");
    return *kept;
}

} // namespace rr::board_test
