#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rr::board {

// The value of `key` in a request target's query, decoded as a form encodes it: '+' is a
// space and %XX a byte. Nothing when the key is missing; the first when it is repeated.
std::optional<std::string> query_value(std::string_view target, std::string_view key);

} // namespace rr::board
