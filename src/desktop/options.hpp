#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.hpp"

namespace rr {

// What the command line asks of this run.
struct CommandLine {
    // Play; print `out` on standard output and `err` on standard error and end with
    // `status`; print the records table; watch or verify the replay in `replay`; send it to
    // the board; print the board's best.
    enum class Action { play, leave, records, replay, verify, submit, board };
    Action action = Action::play;
    int status = 0;
    std::string out;
    std::string err;
    std::string replay;

    // The settings this run takes over the settings file: the values of those in `given`,
    // by their names in the file, in the order of the table.
    Settings settings;
    std::vector<std::string_view> given;
};

// Reads the arguments that follow the program's name. Prints nothing and opens nothing:
// the caller does what the result says.
CommandLine parse_command_line(const std::vector<std::string>& args);

} // namespace rr
