#pragma once

#include <string>

namespace rr::board {

// The board's page at /: the best 100, each with Watch.
const std::string& board_page();

} // namespace rr::board
