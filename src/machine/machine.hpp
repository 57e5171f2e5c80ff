#pragma once

#include <string>
#include <string_view>

#include "machine/host.hpp"
#include "machine/keys.hpp"
#include "machine/random.hpp"
#include "machine/screen.hpp"
#include "machine/text.hpp"

namespace rr {

// The machine the game runs on: screen, text, keyboard, clock, random generator and
// speaker, offered under the operations' own names. Numbers come in as floats and are
// rounded to the nearest integer; a value out of range throws IllegalFunctionCall.
class Machine {
  public:
    explicit Machine(Host& host);

    // Screen and drawing
    void set_screen_mode();
    void clear_screen();
    void set_palette_entry(float attribute, float packed_bgr);
    void reset_palette();
    void set_text_colour(float colour);
    void locate(float row, float column);
    void print_text(std::string_view text, bool line_end = true);
    void tab_to(float column);
    void print_formatted(std::string_view format, float a, float b);
    void plot(float x, float y, float colour);
    float read_pixel(float x, float y) const;
    void draw_line(float x1, float y1, float x2, float y2, float colour);
    void draw_box(float x1, float y1, float x2, float y2, float colour);
    void fill_box(float x1, float y1, float x2, float y2, float colour);
    void draw_ellipse(float cx, float cy, float radius, float colour, float aspect = 1.0f);
    void flood_fill(float x, float y, float fill_colour, float border_colour);
    Sprite capture_block(float x1, float y1, float x2, float y2) const;
    void put_block(float x, float y, const Sprite& sprite);

    // Keyboard, clock, random, sound
    // Waits for the next 60 Hz frame, then gives the oldest key typed, or key_none.
    KeyCode poll_key();
    float clock_seconds();
    void seed_random(float x);
    float random_unit();
    void sound_tone(float frequency, float duration_ticks);
    void play_music(std::string_view tune);
    void exit_program();

    // For hosts, tools and tests
    const Screen& screen() const { return screen_; }
    const TextGrid& text() const { return text_; }
    KeyBuffer& keys() { return keys_; }
    Random& random() { return random_; }
    // When the speaker's timeline ends, in the host's steady seconds: a replay keeps it for
    // the race that inherits a tone still sounding.
    double sound_end() const { return sound_end_; }
    void restore_sound_end(double steady_seconds) { sound_end_ = steady_seconds; }

  private:
    void wait_for_sound_end();

    Host& host_;
    Screen screen_;
    TextGrid text_{screen_};
    KeyBuffer keys_;
    Random random_;
    double sound_end_ = 0; // steady seconds at which the speaker's timeline ends
};

// The value set_palette_entry takes for a colour of six-bit levels: blue, green and red a
// byte apart, red lowest.
constexpr float packed_rgb(int red, int green, int blue) {
    return static_cast<float>(65536 * blue + 256 * green + red);
}

// Rounds a float to the nearest integer, halves away from zero.
int to_int(float v);

} // namespace rr
