#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rr {

// What the command line asks of this run.
struct CommandLine {
    // Play; print `out` on standard output and `err` on standard error and end with
    // `status`; print the records table; watch or verify the replay in `replay`.
    enum class Action { play, leave, records, replay, verify };
    Action action = Action::play;
    int status = 0;
    std::string out;
    std::string err;
    std::string replay;

    // The remembered settings this run overrides, each where an option gives it.
    std::optional<bool> fullscreen;
    std::optional<int> scale;
    std::optional<int> volume;
    std::optional<bool> mute;

    // This run's own.
    bool integer_scale = false;
    bool autopause = true;
};

// Reads the arguments that follow the program's name. Prints nothing and opens nothing:
// the caller does what the result says.
CommandLine parse_command_line(const std::vector<std::string>& args);

} // namespace rr
