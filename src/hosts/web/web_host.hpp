#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "hosts/input/host_input.hpp"
#include "hosts/input/pad_repeat.hpp"
#include "hosts/pacing/game_clock.hpp"
#include "hosts/pacing/pass_pacer.hpp"
#include "hosts/picture/changed_rows.hpp"
#include "hosts/picture/picture_fit.hpp"
#include "hosts/picture/picture_scaler.hpp"
#include "hosts/web/web_keymap.hpp"
#include "machine/host.hpp"

namespace rr {

// The host in a web page: the canvas, the page's key events and buttons, WebAudio tones and
// the browser's clocks. The game's own loops run as they are: every frame yields to the
// browser, but once the game's passes show nothing the page sleeps through them and runs
// them in a burst four times a second, or as soon as input comes (PassPacer). The shared
// input router decides what each key, tap, gamepad button and change of focus does; paused,
// the game's time stands still and the page shows the picture dimmed with PAUSED over it.
// Gamepads are read once a pass, and only once the browser has told of one, which the page
// listens for outside races: listening keeps the browser polling devices, half a per cent of a
// core.
class WebHost final : public Host, private InputSide {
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

    // Shows a last line on the page in place of the picture, as an error or not.
    void show_end(const char* text, bool error);

    // What the page tells the host.
    // A key pressed; true when the browser's own use of it is to be cancelled.
    bool key_down(const WebKeyEvent& event);
    void key_up(int code);
    void page_event(InputEvent::Kind kind);
    // A touch button pressed or let go: the key it stands for, or the host's key.
    void touch_button(int button, bool down);
    // One of the page's own buttons for a host key.
    void page_button(HostAction action);
    // The passes the game has made, for the page's tests and benchmarks.
    std::uint32_t passes() const { return passes_; }
    // The picture is now shown at that many device pixels: draw it again. Gives where the
    // picture goes in them.
    PictureFit shown(int w, int h, bool whole_pixels);

  private:
    // Routes the event; the key it gives the game, if it passes, goes to the game's buffer.
    Routing take(const InputEvent& event, std::optional<KeyCode> key);
    void act(HostAction action) override;
    void release_held() override;
    void freeze(bool frozen) override;
    void dim(bool paused) override;
    void wait_for_input() override;
    void stop_process() override;
    bool present(const Screen& screen);
    bool still();
    void show_paused();
    void draw_picture(const std::array<std::uint32_t, 16>& colours, int first, int last);
    void read_pads();

    PassPacer pacer_;
    GameClock clock_;
    HostInput input_{{.autopause = true, .desktop = false}, *this};
    PadRepeat repeat_;
    // For each touch button that repeats, the count of presses when it went down; 0 when up.
    std::array<std::uint64_t, 8> held_since_{};
    std::uint64_t presses_ = 0;
    std::uint32_t pads_ = 0; // the gamepads' buttons held, bit i for button i
    bool pad_connected_ = false;
    KeyBuffer typed_;
    std::uint32_t passes_ = 0;
    bool shown_ = false;
    int still_frames_ = 0;
    ChangedRows changed_{16}; // bands closer than a few rows are sent as one
    Palette palette_{};
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint32_t> rgba_;
    std::vector<int> bands_; // x, y, width and height of each band sent, kept to reuse
    Box shown_box_{0, 0, 0, 0};
    bool direct_ = false;                 // canvas#direct shows the picture at a whole factor
    std::optional<PictureScaler> scaler_; // the shown picture at its device pixels
    std::vector<std::uint32_t> strip_;    // rows of it drawn, to send
    int strip_rows_ = 1;
};

} // namespace rr
