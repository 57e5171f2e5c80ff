#include "hosts/web/web_host.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "hosts/common/frame_convert.hpp"
#include "hosts/common/tone_synth.hpp"
#include "hosts/web/web_keymap.hpp"

// The page's side, in web_page.js.
extern "C" {
double rr_page_start_time_of_day();
void rr_page_present(const std::uint32_t* rgba);
void rr_page_tone(double hz, double seconds, double peak, double ramp);
void rr_page_stop_sound(double ramp);
int rr_page_hidden();
void rr_page_pause_sound(int paused);
void rr_page_toggle_fullscreen();
void rr_page_show_end(const char* text, int error);
}

namespace rr {

namespace {

EM_BOOL on_key_down(int, const EmscriptenKeyboardEvent* event, void* user) {
    auto* host = static_cast<WebHost*>(user);
    const WebKeyAction action =
        translate_web_key({event->key, event->ctrlKey != 0, event->altKey != 0, event->metaKey != 0,
                           event->repeat != 0});
    if (action.kind == WebKeyAction::Kind::key) host->typed().push(action.key);
    if (action.kind == WebKeyAction::Kind::toggle_fullscreen) rr_page_toggle_fullscreen();
    return action.prevent_default;
}

} // namespace

WebHost::WebHost()
    : clock_(rr_page_start_time_of_day()), pixels_(screen_width * screen_height),
      rgba_(screen_width * screen_height) {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, on_key_down);
}

WebHost::~WebHost() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
}

void WebHost::next_frame(const Screen& screen, KeyBuffer& keys) {
    wait_while_hidden();
    const auto tick = frame_clock_.next_tick();
    const auto wait = std::chrono::duration<double, std::milli>(tick - FrameClock::Clock::now());
    // Always a yield, even when the tick is due: the page runs only while the game sleeps.
    emscripten_sleep(static_cast<unsigned>(std::max(0.0, std::round(wait.count()))));
    present(screen);
    for (KeyCode key = typed_.pop(); !key.empty(); key = typed_.pop()) keys.push(key);
}

void WebHost::wait_while_hidden() {
    if (!rr_page_hidden()) return;
    clock_.pause();
    rr_page_pause_sound(1);
    while (rr_page_hidden()) emscripten_sleep(100);
    rr_page_pause_sound(0);
    clock_.resume();
}

void WebHost::present(const Screen& screen) {
    if (shown_ && screen.revision() == revision_) return;
    revision_ = screen.revision();
    if (shown_ && screen.palette() == palette_ &&
        std::memcmp(screen.data(), pixels_.data(), pixels_.size()) == 0)
        return;
    std::memcpy(pixels_.data(), screen.data(), pixels_.size());
    palette_ = screen.palette();
    const std::array<std::uint32_t, 16> colours = rgba_bytes_palette(palette_);
    for (std::size_t i = 0; i < pixels_.size(); ++i) rgba_[i] = colours[pixels_[i] & 15];
    rr_page_present(rgba_.data());
    shown_ = true;
}

double WebHost::steady_seconds() {
    return clock_.seconds();
}

double WebHost::time_of_day() {
    return clock_.time_of_day();
}

void WebHost::queue_tone(double hz, double seconds) {
    rr_page_tone(hz > 0 ? ToneSynth::quantised(hz) : 0, seconds, ToneSynth::peak,
                 ToneSynth::ramp_seconds);
}

void WebHost::stop_sound() {
    rr_page_stop_sound(ToneSynth::ramp_seconds);
}

void WebHost::show_end(const char* text, bool error) {
    rr_page_show_end(text, error ? 1 : 0);
}

} // namespace rr
