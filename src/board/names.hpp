#pragma once

#include <string_view>

namespace rr::board {

inline constexpr std::size_t max_name_length = 20;

// A player's name on the board: 1 to 20 characters, each an ASCII letter or digit, a space,
// or one of - _ . ' ; spaces neither lead nor trail. Nothing else reaches the store.
bool valid_name(std::string_view name);

} // namespace rr::board
