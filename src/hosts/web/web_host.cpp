#include "hosts/web/web_host.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <string>

#include "hosts/picture/frame_convert.hpp"
#include "hosts/sound/tone_synth.hpp"
#include "hosts/web/web_pad.hpp"
#include "settings/settings.hpp"

// The page's side, in web_page.js.
extern "C" {
double rr_page_start_time_of_day();
void rr_page_start(int muted, int whole_pixels);
int rr_page_stored(const char* key, char* out, int size);
void rr_page_present(const std::uint32_t* rgba, const int* bands, int count);
void rr_page_picture(const std::uint32_t* rgba, int y, int h);
void rr_page_direct(int direct);
void rr_page_show_paused(const int* boxes, int count);
void rr_page_paused(int paused);
void rr_page_keep_awake(int awake);
void rr_page_sleep(double ms);
void rr_page_wake();
void rr_page_tick(double ms);
int rr_page_pads();
void rr_page_tone(double hz, double seconds, double peak, double ramp);
void rr_page_stop_sound(double ramp);
void rr_page_pause_sound(int paused);
void rr_page_toggle_fullscreen();
void rr_page_toggle_mute();
void rr_page_show_end(const char* text, int error);
}

namespace rr {

namespace {

WebHost* the_host = nullptr;

// The touch buttons, in the page's order: what each stands for, the game's key or the host's.
struct TouchButton {
    KeyCode key;
    HostAction action;
    bool repeats;
};
constexpr std::array<TouchButton, 8> touch_buttons = {{
    {key_left, HostAction::none, true},
    {key_right, HostAction::none, true},
    {key_up, HostAction::none, true},
    {key_down, HostAction::none, true},
    {key_enter, HostAction::none, false},
    {key_esc, HostAction::none, false},
    {{}, HostAction::pause, false},
    {{}, HostAction::mute, false},
}};
// Touch buttons and gamepads pair their presses and releases by codes no keyboard's key has.
constexpr int touch_code = -1000;
constexpr int pad_code = -2000;

// The steady clock as the page keeps it, read with one call: the library's own reading of it
// takes several calls between the module and the page.
FrameClock::Clock::time_point page_now() {
    return FrameClock::Clock::time_point(std::chrono::duration_cast<FrameClock::Clock::duration>(
        std::chrono::duration<double, std::milli>(emscripten_get_now())));
}

// A still picture for this many frames lets the screen sleep again.
constexpr int awake_frames = 600;

// The shown picture is drawn and sent in strips of rows of about this many bytes (each send
// costs the page a call, each byte the module its memory), and of at most max_strip_rows.
constexpr int strip_bytes = 2 << 20;
constexpr int max_strip_rows = 256;

WebKeyEvent key_event(const EmscriptenKeyboardEvent* e) {
    return {e->key,          e->code,          e->ctrlKey != 0, e->altKey != 0,
            e->metaKey != 0, e->shiftKey != 0, e->repeat != 0};
}

EM_BOOL on_key_down(int, const EmscriptenKeyboardEvent* event, void* user) {
    return static_cast<WebHost*>(user)->key_down(key_event(event));
}

EM_BOOL on_key_up(int, const EmscriptenKeyboardEvent* event, void* user) {
    static_cast<WebHost*>(user)->key_up(web_key_code(event->code, event->key));
    return false;
}

EM_BOOL on_focus(int type, const EmscriptenFocusEvent*, void* user) {
    static_cast<WebHost*>(user)->page_event(type == EMSCRIPTEN_EVENT_BLUR
                                                ? InputEvent::Kind::focus_lost
                                                : InputEvent::Kind::focus_gained);
    return false;
}

EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    static_cast<WebHost*>(user)->page_event(event->hidden ? InputEvent::Kind::hidden
                                                          : InputEvent::Kind::shown);
    return false;
}

// The page's remembered choices: kept in the browser's storage under the settings table's
// names ("roadrumbler.mute") and read by the table as the desktop reads its file, so that a
// text the table does not take leaves the setting's default.
Settings remembered_settings() {
    Settings settings;
    for (const SettingRow& row : settings_table) {
        const std::string key = "roadrumbler." + std::string(row.key);
        const int size = rr_page_stored(key.c_str(), nullptr, 0);
        if (size < 0) continue;
        std::string text(static_cast<std::size_t>(size) + 1, '\0');
        rr_page_stored(key.c_str(), text.data(), size + 1);
        text.resize(static_cast<std::size_t>(size));
        read_value(row, text, settings);
    }
    return settings;
}

} // namespace

WebHost::WebHost()
    : clock_(rr_page_start_time_of_day()), pixels_(screen_width * screen_height),
      rgba_(screen_width * screen_height) {
    the_host = this;
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, this, true, on_key_down);
    emscripten_set_keyup_callback(window, this, true, on_key_up);
    // Not captured: the window's own focus, not each element's passing through it.
    emscripten_set_blur_callback(window, this, false, on_focus);
    emscripten_set_focus_callback(window, this, false, on_focus);
    emscripten_set_visibilitychange_callback(this, true, on_visibility);
    const Settings remembered = remembered_settings();
    rr_page_start(remembered.mute, remembered.integer_scale);
}

WebHost::~WebHost() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, true, nullptr);
    emscripten_set_keyup_callback(window, nullptr, true, nullptr);
    emscripten_set_blur_callback(window, nullptr, false, nullptr);
    emscripten_set_focus_callback(window, nullptr, false, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, true, nullptr);
    the_host = nullptr;
}

Routing WebHost::take(const InputEvent& event, std::optional<KeyCode> key) {
    rr_page_wake(); // a key, a tap or a change of focus: the game's next pass comes at its tick
    const Routing routing = input_.take(event);
    if (routing.use == Routing::Use::pass && key) typed_.push(*key);
    return routing;
}

void WebHost::release_held() {
    repeat_.release_all();
    held_since_.fill(0);
}

void WebHost::act(HostAction action) {
    switch (action) {
    case HostAction::fullscreen:
        rr_page_toggle_fullscreen();
        break;
    case HostAction::mute:
        rr_page_toggle_mute();
        break;
    default: // the page takes no screenshot; the pause is the router's own
        break;
    }
}

bool WebHost::key_down(const WebKeyEvent& event) {
    const WebKeyAction action = translate_web_key(event);
    const Routing routing = take(web_input_event(event, web_key_code(event.code, event.key)),
                                 action.is_key ? std::optional(action.key) : std::nullopt);
    return routing.key != HostAction::none || action.prevent_default;
}

void WebHost::key_up(int code) {
    input_.take({InputEvent::Kind::key_up, TableKey::other, {}, false, code});
}

void WebHost::page_event(InputEvent::Kind kind) {
    // A hidden page's canvas may be dropped by the browser: the whole picture goes again.
    if (kind == InputEvent::Kind::shown) shown_ = false;
    take({kind}, std::nullopt);
}

void WebHost::touch_button(int button, bool down) {
    if (button < 0 || button >= static_cast<int>(touch_buttons.size())) return;
    const auto index = static_cast<std::size_t>(button);
    const TouchButton& b = touch_buttons[index];
    const int code = touch_code - button;
    if (!down) {
        input_.take({InputEvent::Kind::key_up, TableKey::other, {}, false, code});
        const auto latest = [&] {
            return std::max_element(held_since_.begin(), held_since_.end());
        };
        const bool repeating = held_since_[index] != 0 && held_since_[index] == *latest();
        held_since_[index] = 0;
        repeat_.release(b.key);
        // Several fingers down: the one pressed last of those still held repeats again.
        if (repeating && *latest() != 0)
            repeat_.press(
                touch_buttons[static_cast<std::size_t>(latest() - held_since_.begin())].key,
                page_now());
        return;
    }
    if (b.action != HostAction::none) {
        if (const auto press = host_key_press(b.action, code)) take(*press, std::nullopt);
        return;
    }
    const Routing routing =
        take({InputEvent::Kind::key_down, TableKey::other, {}, false, code}, b.key);
    if (b.repeats && routing.use == Routing::Use::pass) {
        held_since_[index] = ++presses_;
        repeat_.press(b.key, page_now());
    }
}

// The gamepads' buttons as the page reads them, once a pass while one is connected: each
// change a press or a release, as a touch button's.
void WebHost::read_pads() {
    const int pressed = rr_page_pads();
    pad_connected_ = pressed >= 0;
    const std::uint32_t now = pad_connected_ ? static_cast<std::uint32_t>(pressed) : 0;
    web_pad_changes(pads_, now, [&](const WebPadChange& c) {
        const int code = pad_code - c.button->index;
        if (!c.down) {
            input_.take({InputEvent::Kind::key_up, TableKey::other, {}, false, code});
            repeat_.release(c.button->key);
            return;
        }
        const Routing routing =
            take({InputEvent::Kind::key_down, TableKey::other, {}, false, code}, c.button->key);
        if (c.button->repeats && routing.use == Routing::Use::pass)
            repeat_.press(c.button->key, page_now());
    });
    pads_ = now;
}

void WebHost::page_button(HostAction action) {
    if (const auto press = host_key_press(action, 0)) take(*press, std::nullopt);
}

PictureFit WebHost::shown(int w, int h, bool whole_pixels) {
    const PictureFit placed = fit_picture(std::max(1, w), std::max(1, h), whole_pixels);
    shown_box_ = placed.box;
    // A whole factor filling the canvas: canvas#direct shows the picture, enlarged by the page.
    direct_ = placed.box.x == 0 && placed.box.y == 0 &&
              placed.box.w == screen_width * placed.factor &&
              placed.box.h == screen_height * placed.factor;
    rr_page_direct(direct_ ? 1 : 0);
    if (!scaler_ || scaler_->out_w() != w || scaler_->out_h() != h ||
        !(scaler_->fit().box == placed.box)) {
        scaler_.emplace(std::max(1, w), std::max(1, h), whole_pixels);
        strip_rows_ = std::clamp(strip_bytes / (4 * scaler_->out_w()), 1, max_strip_rows);
        strip_.assign(static_cast<std::size_t>(strip_rows_ * scaler_->out_w()), 0xFF000000u);
    }
    if (input_.paused())
        show_paused();
    else if (!direct_)
        draw_picture(rgba_bytes_palette(palette_), 0, screen_height - 1);
    return placed;
}

void WebHost::next_frame(const Screen& screen, KeyBuffer& keys) {
    ++passes_;
    read_pads();
    const bool quiet = !present(screen) && !repeat_.held() && typed_.size() == 0 && !pad_connected_;
    PassPacer::Wait wait = pacer_.next(page_now(), quiet);
    if (wait.kind == PassPacer::Wait::Kind::idle) {
        rr_page_sleep(std::chrono::duration<double, std::milli>(wait.until - page_now()).count());
        wait = pacer_.woke(page_now());
    }
    if (wait.kind == PassPacer::Wait::Kind::tick) {
        const auto ms = std::chrono::duration<double, std::milli>(wait.until - page_now());
        // Always a yield, even when the tick is due: the page runs only while the game sleeps.
        rr_page_tick(ms.count());
        if (const auto key = repeat_.due(page_now())) {
            const auto b = std::find_if(touch_buttons.begin(), touch_buttons.end(),
                                        [&](const TouchButton& t) { return t.key == *key; });
            const int code = touch_code - static_cast<int>(b - touch_buttons.begin());
            take({InputEvent::Kind::key_down, TableKey::other, {}, true, code}, *key);
        }
    }
    if (input_.paused())
        input_.hold();
    else if (wait.kind == PassPacer::Wait::Kind::slept_through)
        return; // the keys come at the first pass whose tick is after them
    for (KeyCode key = typed_.pop(); !key.empty(); key = typed_.pop()) keys.push(key);
}

// Paused: the game's time and sound stand still and the page shows the picture dimmed with
// PAUSED over it. Whatever the page tells the host wakes it.
void WebHost::freeze(bool frozen) {
    if (frozen) {
        clock_.pause();
        rr_page_pause_sound(1);
        return;
    }
    pacer_.restart();
    rr_page_pause_sound(0);
    clock_.resume();
}

void WebHost::dim(bool paused) {
    rr_page_paused(paused ? 1 : 0);
    if (!paused) {
        if (!direct_) draw_picture(rgba_bytes_palette(palette_), 0, screen_height - 1);
        return;
    }
    rr_page_keep_awake(0);
    show_paused();
}

void WebHost::wait_for_input() {
    rr_page_sleep(pad_connected_ ? 1000.0 / FrameClock::rate : 1000);
    read_pads();
}

// A page is never stopped as a process is.
void WebHost::stop_process() {}

void WebHost::show_paused() {
    draw_picture(rgba_bytes_palette(dimmed(palette_)), 0, screen_height - 1);
    std::vector<int> boxes;
    for (const Box& b : paused_label(shown_box_)) boxes.insert(boxes.end(), {b.x, b.y, b.w, b.h});
    rr_page_show_paused(boxes.data(), static_cast<int>(boxes.size() / 4));
}

// The shown picture's rows that screen rows first..last reach, drawn here enlarged and
// smoothed as the page shows them and sent one to one: the browser only copies them, so a
// frame costs it the rows that changed, at any size.
void WebHost::draw_picture(const std::array<std::uint32_t, 16>& colours, int first, int last) {
    if (!scaler_) return;
    const PictureScaler::Rows rows = scaler_->reach(first, last);
    for (int y = rows.first; y < rows.end; y += strip_rows_) {
        const int end = std::min(rows.end, y + strip_rows_);
        scaler_->draw_rows(pixels_.data(), colours, strip_.data(), scaler_->out_w(), {y, end});
        rr_page_picture(strip_.data(), y, end - y);
    }
}

// Converts and sends only what changed since the last present: canvas#screen takes a
// rectangle for each band of changed rows, and the shown picture the rows they reach.
// Whether anything was sent.
bool WebHost::present(const Screen& screen) {
    const std::vector<RowBand>& changed =
        changed_.find(screen, pixels_, !shown_ || screen.palette() != palette_);
    if (changed.empty()) return still();
    palette_ = screen.palette();
    const std::array<std::uint32_t, 16> colours = rgba_bytes_palette(palette_);
    bands_.clear();
    for (const RowBand& band : changed) {
        for (int y = band.first; y <= band.last; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * screen_width;
            for (int x = band.left; x <= band.right; ++x)
                rgba_[row + x] = colours[pixels_[row + x] & 15];
        }
        bands_.insert(bands_.end(), {band.left, band.first, band.right - band.left + 1,
                                     band.last - band.first + 1});
    }
    rr_page_present(rgba_.data(), bands_.data(), static_cast<int>(bands_.size() / 4));
    if (!direct_)
        for (const RowBand& band : changed) draw_picture(colours, band.first, band.last);
    shown_ = true;
    still_frames_ = 0;
    return true;
}

// A present that sent nothing, and so gives false; after awake_frames of them the screen may
// sleep.
bool WebHost::still() {
    if (++still_frames_ == awake_frames) rr_page_keep_awake(0);
    return false;
}

double WebHost::steady_seconds() {
    pacer_.asked();
    return clock_.seconds();
}

double WebHost::time_of_day() {
    pacer_.asked();
    return clock_.time_of_day();
}

void WebHost::queue_tone(double hz, double seconds) {
    pacer_.asked();
    rr_page_tone(hz > 0 ? ToneSynth::quantised(hz) : 0, seconds, ToneSynth::peak,
                 ToneSynth::ramp_seconds);
}

void WebHost::stop_sound() {
    pacer_.asked();
    rr_page_stop_sound(ToneSynth::ramp_seconds);
}

void WebHost::show_end(const char* text, bool error) {
    // No game takes keys any more: Enter and the space bar are the Play again button's.
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, true, nullptr);
    emscripten_set_keyup_callback(window, nullptr, true, nullptr);
    rr_page_show_end(text, error ? 1 : 0);
}

} // namespace rr

// The page's calls into the host, by these names.
extern "C" {

// Where the picture goes in room of w x h device pixels: x, y, width, height and the whole
// factor, for the page to read.
EMSCRIPTEN_KEEPALIVE int* rr_web_fit(int w, int h, int whole_pixels) {
    static std::array<int, 5> numbers;
    const rr::PictureFit fit = rr::fit_picture(std::max(1, w), std::max(1, h), whole_pixels != 0);
    numbers = {fit.box.x, fit.box.y, fit.box.w, fit.box.h, fit.factor};
    return numbers.data();
}

EMSCRIPTEN_KEEPALIVE void rr_web_shown(int w, int h, int whole_pixels) {
    if (rr::the_host) rr::the_host->shown(w, h, whole_pixels != 0);
}

EMSCRIPTEN_KEEPALIVE void rr_web_touch(int button, int down) {
    if (rr::the_host) rr::the_host->touch_button(button, down != 0);
}

// 0: Pause, 1: Mute, 2: Fullscreen.
EMSCRIPTEN_KEEPALIVE void rr_web_page_button(int button) {
    constexpr std::array<rr::HostAction, 3> actions = {rr::HostAction::pause, rr::HostAction::mute,
                                                       rr::HostAction::fullscreen};
    if (rr::the_host && button >= 0 && button < 3) rr::the_host->page_button(actions[button]);
}

EMSCRIPTEN_KEEPALIVE void rr_web_click() {
    if (rr::the_host) rr::the_host->page_event(rr::InputEvent::Kind::click);
}

EMSCRIPTEN_KEEPALIVE std::uint32_t rr_web_passes() {
    return rr::the_host ? rr::the_host->passes() : 0;
}
}
