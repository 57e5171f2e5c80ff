#include "clock_replays.hpp"

#include <optional>
#include <stdexcept>

#include "game/game.hpp"
#include "headless_game.hpp"
#include "hosts/headless/headless_host.hpp"
#include "machine/machine.hpp"
#include "records/record.hpp"
#include "replays/race_keeper.hpp"
#include "replays/session.hpp"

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
    // The race's whole replay: once it ends, or once its win screen has played out.
    struct Keeper : RaceKeeper {
        std::optional<Replay> whole;
        void keep(const Replay& r, const std::optional<Record>& record) override {
            if (!record) whole = r;
        }
        void lengthen(const Replay& r) override { whole = r; }
    } keeper;
    Session session(lying, "2.0", {&keeper});
    Machine& m = session.machine();
    Game& game = session.game();
    std::optional<Replay>& kept = keeper.whole;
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
        session.run([&](Next next) { screen = next; });
    } catch (const Enough&) {
    }
    if (!kept) throw std::runtime_error("the autopilot's race did not end");
    return *kept;
}

} // namespace rr::board_test
