#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace rr::board {

// The SHA-256 of the bytes as 64 lower-case hex digits: a race's id on the board.
std::string sha256_hex(std::span<const std::uint8_t> bytes);

bool is_race_id(std::string_view text);

} // namespace rr::board
