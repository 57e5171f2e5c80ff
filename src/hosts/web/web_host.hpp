#pragma once

#include <cstdint>
#include <vector>

#include "hosts/common/frame_clock.hpp"
#include "hosts/common/game_clock.hpp"
#include "machine/host.hpp"

namespace rr {

// The host in a web page: the canvas, the page's key events, WebAudio tones and the
// browser's clocks. The game's own loops run as they are: every frame yields to the
// browser. While the page is hidden the game's time stands still. No gamepads: listening
// for them keeps the browser polling devices at 60 Hz, 1.5 % of a core on an idle title.
class WebHost : public Host {
  public:
    WebHost();
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    void next_frame(const Screen& screen, KeyBuffer& keys) override;
    double steady_seconds() override;
    double time_of_day() override;
    void queue_tone(double hz, double seconds) override;
    void stop_sound() override;

    // Shows a last line on the page in place of the controls, as an error or not.
    void show_end(const char* text, bool error);

    // The keys typed since the last frame; the key callback fills it.
    KeyBuffer& typed() { return typed_; }

  private:
    void present(const Screen& screen);
    void wait_while_hidden();

    FrameClock frame_clock_;
    GameClock clock_;
    KeyBuffer typed_;
    bool shown_ = false;
    std::uint64_t revision_ = 0;
    Palette palette_{};
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint32_t> rgba_;
};

} // namespace rr
