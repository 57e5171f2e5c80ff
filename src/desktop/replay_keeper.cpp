#include "desktop/replay_keeper.hpp"

#include <ctime>
#include <exception>
#include <string>
#include <utility>

#include "desktop/record_keeper.hpp"
#include "desktop/replay_files.hpp"

namespace rr {

RaceRecorder::Keep replay_keeper(std::optional<std::filesystem::path> records,
                                 std::optional<std::filesystem::path> folder, TellPlayer tell) {
    return [records = std::move(records), folder = std::move(folder),
            tell = std::move(tell)](const Replay& replay, const std::optional<WonRace>& won) {
        const std::time_t now = std::time(nullptr);
        std::string name;
        try {
            name = save_replay(folder ? *folder : replays_folder(), replay, now);
        } catch (const std::exception& e) {
            tell(std::string("the race's replay is not kept: ") + e.what());
        }
        if (won) keep_record(*won, name, records, tell);
    };
}

} // namespace rr
