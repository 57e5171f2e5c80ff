#include "desktop/replay_commands.hpp"

#include "desktop/replay_files.hpp"
#include "replays/replay_check.hpp"
#include "replays/replay_file.hpp"

namespace rr {

int verify_replay_file(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    try {
        const Replay replay = read_replay_file(file);
        const ReplayCheck check = check_replay(replay);
        out << check_line(replay, check) << "\n";
        return check.reproduces ? 0 : 1;
    } catch (const ReplayError& e) {
        err << "roadrumbler: " << file.string() << ": " << e.what() << "\n";
        return 2;
    }
}

} // namespace rr
