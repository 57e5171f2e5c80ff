#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "desktop/board_client.hpp"

namespace rr {

// --submit: sends the replay file to the board under `name` and prints its verdict when it
// comes, or "queued" when none came in 30 s. Gives the exit status: 0 judged, 1 no answer
// (said in one line on `err`), 2 a file that cannot be read, 3 queued, 4 refused.
int submit_replay_file(const std::filesystem::path& file, const BoardClient& board,
                       const std::string& name, std::ostream& out, std::ostream& err);

// --board: prints the board's ten best. Gives the exit status: 0, or 1 when the board does
// not answer, said in one line on `err`.
int print_board(const BoardClient& board, std::ostream& out, std::ostream& err);

} // namespace rr
