/*
 * Takes drawing, text, key, sound and random-number operations with float arguments, rounds and
 * checks them, and passes them to the screen, the text layer, the key buffer, the generator or the
 * host. An argument that fails a check here throws IllegalFunctionCall before the screen or the
 * speaker is touched. Frames are presented and keys collected in next_frame, which poll_key and
 * wait_for_sound_end call. The sound operations share sound_end_, the steady-clock time when the
 * queued sound runs out.
 */
#include "machine/machine.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "machine/clock.hpp"
#include "machine/illegal.hpp"
#include "machine/music.hpp"

namespace rr {

namespace {

// A number is rounded first, and the whole number must lie in the range: -0.5 rounds to -1,
// outside a range that starts at 0. Coordinates and other numbers must fit a 16-bit signed
// integer.
int checked_int(float v, int low = -32768, int high = 32767) {
    // Negated so that NaN, which fails both comparisons, throws as well. It also keeps values too
    // large for an int away from to_int.
    if (!(v > low - 1.0f && v < high + 1.0f)) throw IllegalFunctionCall();
    const int rounded = to_int(v);
    // Still needed after the first test: for a range of 0 to 15, 15.5 passes that one but rounds
    // to 16.
    if (rounded < low || rounded > high) throw IllegalFunctionCall();
    return rounded;
}

std::uint8_t colour_of(float v) {
    return static_cast<std::uint8_t>(checked_int(v, 0, 15));
}

bool on_screen(int x, int y) {
    return x >= 0 && y >= 0 && x < screen_width && y < screen_height;
}

} // namespace

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. The result must fit an int, which
// is not checked here.
int to_int(float v) {
    return static_cast<int>(std::lround(static_cast<double>(v)));
}

Machine::Machine(Host& host) : host_(host) {}

void Machine::set_screen_mode() {
    screen_.clear();
    screen_.set_palette(default_palette());
    text_.home();
    text_.set_colour(15);
}

void Machine::clear_screen() {
    screen_.clear();
    text_.home();
}

void Machine::set_palette_entry(float attribute, float packed_bgr) {
    const auto a = colour_of(attribute);
    const double v = std::round(static_cast<double>(packed_bgr));
    // Red is in the low byte, then green, then blue. This limit alone is not enough: 0x00FF00 lies
    // below it with a green of 255, so each part is tested again below.
    if (!(v >= 0 && v <= 0x3F3F3F)) throw IllegalFunctionCall();
    const auto bits = static_cast<std::uint32_t>(v);
    const std::uint32_t r = bits & 0xFF, g = (bits >> 8) & 0xFF, b = (bits >> 16) & 0xFF;
    if (r > 63 || g > 63 || b > 63) throw IllegalFunctionCall();
    screen_.set_palette(a, Rgb6{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                static_cast<std::uint8_t>(b)});
}

void Machine::reset_palette() {
    screen_.set_palette(default_palette());
}

void Machine::set_text_colour(float colour) {
    text_.set_colour(colour_of(colour));
}

void Machine::locate(float row, float column) {
    text_.locate(checked_int(row, 1, text_rows), checked_int(column, 1, text_columns));
}

void Machine::print_text(std::string_view text, bool line_end) {
    text_.print(text, line_end);
}

void Machine::tab_to(float column) {
    text_.tab_to(checked_int(column, 1, text_columns));
}

void Machine::print_formatted(std::string_view format, float a, float b) {
    const std::array<float, 2> numbers{a, b};
    text_.print(format_numbers(format, numbers), true);
}

void Machine::plot(float x, float y, float colour) {
    screen_.plot(checked_int(x), checked_int(y), colour_of(colour));
}

float Machine::read_pixel(float x, float y) const {
    const int px = checked_int(x), py = checked_int(y);
    // Off the screen is an answer of -1, not an error; only coordinates beyond 16 bits throw.
    return on_screen(px, py) ? screen_.at(px, py) : -1.0f;
}

void Machine::draw_line(float x1, float y1, float x2, float y2, float colour) {
    screen_.line(checked_int(x1), checked_int(y1), checked_int(x2), checked_int(y2),
                 colour_of(colour));
}

void Machine::draw_box(float x1, float y1, float x2, float y2, float colour) {
    screen_.box(checked_int(x1), checked_int(y1), checked_int(x2), checked_int(y2),
                colour_of(colour));
}

void Machine::fill_box(float x1, float y1, float x2, float y2, float colour) {
    screen_.fill(checked_int(x1), checked_int(y1), checked_int(x2), checked_int(y2),
                 colour_of(colour));
}

void Machine::draw_ellipse(float cx, float cy, float radius, float colour, float aspect) {
    const int x = checked_int(cx), y = checked_int(cy), r = checked_int(radius, 0);
    const auto c = colour_of(colour);
    if (!(aspect >= 0 && aspect <= 256)) throw IllegalFunctionCall();
    // The aspect becomes a ratio in 256ths, and the short half-axis is scaled by it.
    const bool tall = aspect > 1;
    // Radius 100 with aspect 0.83 gives a ratio of 212 and a short half-axis of (21200 + 128) /
    // 256 = 83; adding 128 rounds to nearest. Above 1 the aspect is inverted, so the radius is
    // always the longer half-axis.
    const long ratio = std::lround(tall ? 256.0 / aspect : 256.0 * aspect);
    const int s = static_cast<int>((static_cast<long>(r) * ratio + 128) / 256);
    if (tall)
        screen_.ellipse(x, y, s, r, c);
    else
        screen_.ellipse(x, y, r, s, c);
}

void Machine::flood_fill(float x, float y, float fill_colour, float border_colour) {
    const int px = checked_int(x), py = checked_int(y);
    const auto fill = colour_of(fill_colour), border = colour_of(border_colour);
    // The screen's fill reads the seed pixel without a bounds check, so a seed off the screen must
    // stop here. Bad colours have already thrown by then.
    if (!on_screen(px, py)) return;
    screen_.flood_fill(px, py, fill, border);
}

Sprite Machine::capture_block(float x1, float y1, float x2, float y2) const {
    const int ax = checked_int(x1), ay = checked_int(y1), bx = checked_int(x2),
              by = checked_int(y2);
    // With both corners on the screen the whole rectangle is, which capture relies on.
    if (!on_screen(ax, ay) || !on_screen(bx, by)) throw IllegalFunctionCall();
    return screen_.capture(ax, ay, bx, by);
}

void Machine::put_block(float x, float y, const Sprite& sprite) {
    const int px = checked_int(x), py = checked_int(y);
    // The sprite must fit entirely, as put copies full rows without clipping.
    if (px < 0 || py < 0 || px + sprite.width > screen_width || py + sprite.height > screen_height)
        throw IllegalFunctionCall();
    screen_.put(px, py, sprite);
}

KeyCode Machine::poll_key() {
    // The frame comes first because it moves typed keys into keys_; a key that has just arrived
    // can then be returned by this same poll. With none waiting the result is key_none.
    host_.next_frame(screen_, keys_);
    return keys_.pop();
}

float Machine::clock_seconds() {
    return clock_from_time_of_day(host_.time_of_day());
}

void Machine::seed_random(float x) {
    random_.seed(x);
}

float Machine::random_unit() {
    return random_.unit();
}

// Waits by running frames, so the screen stays current and keys typed meanwhile are kept for later
// polls, up to the buffer's capacity. Returns at once if sound_end_ has passed.
void Machine::wait_for_sound_end() {
    while (host_.steady_seconds() < sound_end_) host_.next_frame(screen_, keys_);
}

void Machine::sound_tone(float frequency, float duration_ticks) {
    const int hz = checked_int(frequency, 37, 32767);
    const int ticks = checked_int(duration_ticks, 0, 65535);
    // Comes before the zero test, so a tone of 0 ticks still waits for earlier sound to finish.
    wait_for_sound_end();
    if (ticks == 0) return;
    // A clock tick of sound lasts 33 ticks of the music clock.
    const double seconds = 33.0 * ticks / music_ticks_per_second;
    host_.queue_tone(hz, seconds);
    // Returns while the tone plays; the next sound operation does the waiting.
    sound_end_ = host_.steady_seconds() + seconds;
}

void Machine::play_music(std::string_view tune) {
    const auto segments = parse_music(tune);
    wait_for_sound_end();
    // The clock is read once and the segment lengths are added to it. An empty tune therefore ends
    // now, and the final wait returns at once.
    double end = host_.steady_seconds();
    for (const auto& segment : segments) {
        const double seconds = segment.ticks / music_ticks_per_second;
        host_.queue_tone(segment.hz, seconds);
        end += seconds;
    }
    sound_end_ = end;
    wait_for_sound_end();
}

void Machine::exit_program() {
    host_.stop_sound();
    // The queued sound is gone, so a later wait must not last until its old end.
    sound_end_ = 0;
}

} // namespace rr
