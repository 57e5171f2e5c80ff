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
inline constexpr KeyCode key_enter = KeyCode::ascii(13);
inline constexpr KeyCode key_esc = KeyCode::ascii(27);
inline constexpr KeyCode key_up = KeyCode::extended('H');
inline constexpr KeyCode key_down = KeyCode::extended('P');
inline constexpr KeyCode key_left = KeyCode::extended('K');
inline constexpr KeyCode key_right = KeyCode::extended('M');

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
