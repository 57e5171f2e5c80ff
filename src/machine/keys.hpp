#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace rr {

// One key as poll_key gives it: empty, one character, or NUL and a scan-code character.
struct KeyCode {
    std::uint8_t size = 0;
    std::array<char, 2> chars{};

    static constexpr KeyCode ascii(char c) { return KeyCode{1, {c, 0}}; }
    static constexpr KeyCode extended(char scan) { return KeyCode{2, {0, scan}}; }
    constexpr bool empty() const { return size == 0; }
    friend constexpr bool operator==(const KeyCode&, const KeyCode&) = default;
};

inline constexpr KeyCode key_none{};
inline constexpr KeyCode key_backspace = KeyCode::ascii(8);
inline constexpr KeyCode key_tab = KeyCode::ascii(9);
inline constexpr KeyCode key_enter = KeyCode::ascii(13);
inline constexpr KeyCode key_esc = KeyCode::ascii(27);
// Ctrl with a letter, 'a'..'z': 1..26.
constexpr KeyCode key_control(char letter) {
    return KeyCode::ascii(static_cast<char>(letter - 'a' + 1));
}

// The extended keys: NUL, then the key's scan code as a character.
inline constexpr KeyCode key_up = KeyCode::extended('H');
inline constexpr KeyCode key_down = KeyCode::extended('P');
inline constexpr KeyCode key_left = KeyCode::extended('K');
inline constexpr KeyCode key_right = KeyCode::extended('M');
inline constexpr KeyCode key_home = KeyCode::extended('G');
inline constexpr KeyCode key_end = KeyCode::extended('O');
inline constexpr KeyCode key_page_up = KeyCode::extended('I');
inline constexpr KeyCode key_page_down = KeyCode::extended('Q');
inline constexpr KeyCode key_insert = KeyCode::extended('R');
inline constexpr KeyCode key_delete = KeyCode::extended('S');
// F1..F10 have the consecutive scan codes ';'..'D'.
constexpr KeyCode key_function(int n) {
    return KeyCode::extended(static_cast<char>(';' + (n - 1)));
}

// The type-ahead buffer: 15 keys; a key that finds it full is dropped.
class KeyBuffer {
  public:
    static constexpr std::size_t capacity = 15;

    bool push(KeyCode key); // false when dropped
    KeyCode pop();          // key_none when empty
    std::size_t size() const { return count_; }

  private:
    std::array<KeyCode, capacity> keys_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

} // namespace rr
