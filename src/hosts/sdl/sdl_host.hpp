#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "machine/host.hpp"
#include "settings/settings.hpp"

namespace rr {

// The desktop host: a window, the keyboard and game controllers, the speaker's sound and
// a steady 60 Hz frame clock, all over SDL.
class SdlHost : public Host {
  public:
    // Throws std::runtime_error, with the reason, when there is no display to open a
    // window on.
    explicit SdlHost(const Settings& options = {});
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Gives the window an icon of 8-bit red, green, blue and alpha, row by row.
    void set_icon(int width, int height, std::span<const std::uint8_t> rgba);

    // The options as they are now, with where the window is (or was before fullscreen).
    Settings options() const;

    // Called with the new options whenever the player changes one while playing.
    void on_options_changed(std::function<void(const Settings&)> changed);
    // Called with the screen as the game drew it when the player asks for a screenshot.
    void on_screenshot(std::function<void(const Screen&)> save);
    // Called once the game is paused after request_stop(), to stop the process; when it
    // returns the game stays paused.
    void on_stop(std::function<void()> stop);

    // Tells the player something on stderr and over the picture, for a few seconds; the
    // game's screen is left as it is.
    void notify(std::string_view text);
    // From any thread: notify at the next frame, or at once while paused.
    void notify_later(std::string text);

    // From any thread: pause, then stop the process through on_stop.
    void request_stop();
    // From any thread: end the game as a closed window does.
    void request_quit();

    void next_frame(const Screen& screen, KeyBuffer& keys) override;
    double steady_seconds() override;
    double time_of_day() override;
    void queue_tone(double hz, double seconds) override;
    void stop_sound() override;

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace rr
