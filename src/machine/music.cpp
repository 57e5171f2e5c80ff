/*
 * Turns a tune string into a list of timed tones and rests in one pass from left to right. A
 * Reader hands out letters and lengths, and parse_music keeps the current note length, which an l
 * changes for the notes after it. Bad input throws, so a caller gets the whole tune or nothing.
 */
#include "machine/music.hpp"

#include <cctype>

#include "machine/illegal.hpp"

namespace rr {

namespace {

// Octave 4, C to B.
double note_hz(char letter) {
    switch (letter) {
    case 'c':
        return 1047;
    case 'd':
        return 1175;
    case 'e':
        return 1319;
    case 'f':
        return 1397;
    case 'g':
        return 1568;
    case 'a':
        return 1760;
    default:
        return 1976; // 'b'
    }
}

// A length n lasts 4 / n quarter notes; a quarter note is 300 ticks at 120 a minute.
double length_ticks(int n) {
    return 1200.0 / n;
}

class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    void skip_blanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }
    bool done() {
        skip_blanks();
        return pos_ == text_.size();
    }
    // Reads without a bounds check, so done() must have returned false just before; it also skips
    // the blanks.
    char letter() {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text_[pos_++])));
    }
    int length() {
        skip_blanks();
        int n = 0;
        std::size_t digits = 0;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            // Digits stop accumulating once n passes 64, so it never exceeds 649 and cannot
            // overflow, yet the whole run is consumed and then rejected.
            if (n <= 64) n = n * 10 + (text_[pos_] - '0');
            ++pos_;
            ++digits;
        }
        if (digits == 0 || n < 1 || n > 64) throw IllegalFunctionCall();
        return n;
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

std::vector<ToneSegment> parse_music(std::string_view tune) {
    std::vector<ToneSegment> segments;
    int note_length = 4;
    Reader in(tune);
    while (!in.done()) {
        const char c = in.letter();
        if (c == 'l') {
            note_length = in.length();
        } else if (c == 'p') {
            segments.push_back({0, length_ticks(in.length())});
        } else if (c >= 'a' && c <= 'g') {
            const double ticks = length_ticks(note_length);
            // A note sounds for 7/8 of its length and is silent for the rest, which keeps repeated
            // notes apart: at length 10 it takes 120 ticks, 105 of tone and 15 of silence.
            segments.push_back({note_hz(c), ticks * 7 / 8});
            segments.push_back({0, ticks / 8});
        } else {
            throw IllegalFunctionCall();
        }
    }
    return segments;
}

} // namespace rr
