/*
 * Turns an arbitrary string of bytes into a sequence of calls on a Machine, for fuzzing. Bytes
 * hands out the input from front to back, step() uses one byte to choose an operation and further
 * bytes for its arguments, and run_machine_input() repeats this until the input ends or the
 * machine quits. Illegal calls are an expected outcome and are skipped. A broken promise, such as
 * a result out of range or a bad screen attribute, throws an exception that escapes to the caller.
 */
#include "machine_input.hpp"

#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.hpp"
#include "machine/illegal.hpp"
#include "machine/machine.hpp"

namespace rr::fuzz {

namespace {

using limits = std::numeric_limits<float>;

// Values at and around the edges of every operation's ranges.
const float edge_values[] = {
    limits::quiet_NaN(),
    -limits::quiet_NaN(),
    limits::infinity(),
    -limits::infinity(),
    limits::max(),
    -limits::max(),
    limits::min(),
    limits::denorm_min(),
    -0.0f,
    0.5f,
    -0.5f,
    -0.51f,
    1.5f,
    2.5f,
    15.49f,
    15.5f,
    16,
    63.5f,
    64,
    80.5f,
    30.5f,
    639.5f,
    640,
    479.5f,
    480,
    32767.49f,
    32767.5f,
    -32768.5f,
    -32769,
    65535.5f,
    36.5f,
    37,
    255.9f,
    256,
    256.1f,
    4144959,
    4144959.5f,
    4144960,
    1e9f,
    -1e9f,
};

// The bytes of one input, read front to back; zeros once they run out.
class Bytes {
  public:
    // The bytes are not copied, so the buffer must outlive this object.
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool done() const { return pos_ >= size_; }
    // Giving zeros past the end lets an operation cut short by the input still finish with valid
    // reads.
    std::uint8_t byte() { return done() ? 0 : data_[pos_++]; }

    float number() {
        // The first byte picks one of four kinds of number: a listed edge value, a small whole
        // number, a 16-bit number that may carry a half, or any bit pattern at all, NaN included.
        switch (byte() % 4) {
        case 0:
            return edge_values[byte() % std::size(edge_values)];
        case 1:
            return static_cast<std::int8_t>(byte());
        case 2: {
            const auto high = byte();
            const auto low = byte();
            // Bytes 0xFF and 0xFE make -2; an odd third byte then raises it to -1.5.
            return static_cast<std::int16_t>(high << 8 | low) + (byte() % 2 ? 0.5f : 0.0f);
        }
        default: {
            // A braced list is evaluated from left to right, so the four bytes keep their input
            // order.
            std::array<std::uint8_t, 4> raw{byte(), byte(), byte(), byte()};
            float v;
            std::memcpy(&v, raw.data(), sizeof v);
            return v;
        }
        }
    }

    // A length byte, then up to that many characters.
    std::string text() {
        std::string s;
        for (int n = byte(); n > 0 && !done(); --n) s += static_cast<char>(byte());
        return s;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

void require(bool ok, const char* what) {
    // The loop in run_machine_input catches only illegal calls and quitting, so this exception
    // gets through and ends the run.
    if (!ok) throw std::logic_error(what);
}

// One operation, chosen and fed by the bytes.
void step(Bytes& in, Machine& m, std::vector<Sprite>& sprites) {
    // Values 0 to 24 have their own case, and 25 falls to the default, which pushes a key.
    switch (in.byte() % 26) {
    case 0:
        m.set_screen_mode();
        break;
    case 1:
        m.clear_screen();
        break;
    case 2:
        m.set_palette_entry(in.number(), in.number());
        break;
    case 3:
        m.reset_palette();
        break;
    case 4:
        m.set_text_colour(in.number());
        break;
    case 5:
        m.locate(in.number(), in.number());
        break;
    case 6:
        m.print_text(in.text(), in.byte() % 2 == 0);
        break;
    case 7:
        m.tab_to(in.number());
        break;
    case 8:
        m.print_formatted(in.text(), in.number(), in.number());
        break;
    case 9:
        m.plot(in.number(), in.number(), in.number());
        break;
    case 10: {
        const float c = m.read_pixel(in.number(), in.number());
        // A NaN fails each of these comparisons, so it is caught as well.
        require(c == -1 || (c >= 0 && c <= 15), "read_pixel out of range");
        break;
    }
    case 11:
        m.draw_line(in.number(), in.number(), in.number(), in.number(), in.number());
        break;
    case 12:
        m.draw_box(in.number(), in.number(), in.number(), in.number(), in.number());
        break;
    case 13:
        m.fill_box(in.number(), in.number(), in.number(), in.number(), in.number());
        break;
    case 14:
        m.draw_ellipse(in.number(), in.number(), in.number(), in.number(), in.number());
        break;
    case 15:
        m.flood_fill(in.number(), in.number(), in.number(), in.number());
        break;
    case 16: {
        Sprite s = m.capture_block(in.number(), in.number(), in.number(), in.number());
        // The cast comes before the multiplication, so the product is computed in size_t and
        // cannot overflow an int.
        require(static_cast<std::size_t>(s.width) * s.height == s.pixels.size(),
                "captured block's size");
        // At most four sprites are held, and the oldest goes first, which keeps memory bounded on
        // long inputs.
        if (sprites.size() == 4) sprites.erase(sprites.begin());
        sprites.push_back(std::move(s));
        break;
    }
    case 17: {
        const float x = in.number(), y = in.number();
        const std::size_t k = in.byte();
        // With nothing captured yet, an empty sprite is used; the remainder by a size of zero
        // would be undefined.
        m.put_block(x, y, sprites.empty() ? Sprite{} : sprites[k % sprites.size()]);
        break;
    }
    case 18:
        m.poll_key();
        break;
    case 19: {
        const float t = m.clock_seconds();
        // A day has 86400 seconds, and the clock must stay below that.
        require(t >= 0 && t < 86400, "clock_seconds out of range");
        break;
    }
    case 20:
        m.seed_random(in.number());
        break;
    case 21: {
        const float r = m.random_unit();
        require(r >= 0 && r < 1, "random_unit out of range");
        break;
    }
    case 22:
        m.sound_tone(in.number(), in.number());
        break;
    case 23:
        m.play_music(in.text());
        break;
    case 24:
        m.exit_program();
        break;
    default: {
        const bool extended = in.byte() % 2;
        const char c = static_cast<char>(in.byte());
        m.keys().push(extended ? KeyCode::extended(c) : KeyCode::ascii(c));
    }
    }
}

} // namespace

void run_machine_input(const std::uint8_t* data, std::size_t size) {
    HeadlessHost host;
    // Long tones and tunes end the run here instead of being waited out.
    host.set_frame_limit(20000);
    Machine m(host);
    m.set_screen_mode();
    std::vector<Sprite> sprites;
    Bytes in(data, size);
    try {
        // Each step takes at least one byte, so the loop ends. The inner try skips just the
        // illegal operation, and the next one continues with the machine as it was left.
        while (!in.done()) {
            try {
                step(in, m, sprites);
            } catch (const IllegalFunctionCall&) {
            }
        }
    } catch (const QuitRequested&) {
    }
    // Eight attributes at a time: the high nibble of every byte is clear.
    std::uint64_t high_bits = 0;
    for (int i = 0; i < screen_width * screen_height; i += 8) {
        std::uint64_t eight;
        // Each read covers eight pixels, so the pixel count must be a multiple of 8 to stay inside
        // the screen.
        std::memcpy(&eight, m.screen().data() + i, sizeof eight);
        // An attribute of 15 leaves nothing under the mask, while 16 leaves 0x10. The bits are
        // gathered over the whole screen and tested once at the end.
        high_bits |= eight & 0xF0F0F0F0F0F0F0F0ull;
    }
    require(high_bits == 0, "a screen attribute above 15");
}

} // namespace rr::fuzz
