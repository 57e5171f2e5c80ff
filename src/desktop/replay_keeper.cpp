#include "desktop/replay_keeper.hpp"

#include <ctime>
#include <exception>
#include <system_error>
#include <utility>

#include "desktop/replay_files.hpp"

namespace rr {

FolderKeeper::FolderKeeper(std::optional<std::filesystem::path> records,
                           std::optional<std::filesystem::path> folder, TellPlayer tell)
    : records_(std::move(records)), folder_(std::move(folder)), tell_(std::move(tell)) {}

std::filesystem::path FolderKeeper::folder() const {
    return folder_ ? *folder_ : replays_folder();
}

void FolderKeeper::keep(const Replay& replay, const std::optional<Record>& record) {
    std::string name;
    try {
        name = save_replay(folder(), replay, std::time(nullptr));
    } catch (const std::exception& e) {
        tell_(std::string("the race's replay is not kept: ") + e.what());
    }
    if (!record) return;
    Record named = *record;
    named.replay = name;
    if (keep_record(named, records_, tell_, name.empty() ? "" : "; nor is its replay") ||
        name.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove(folder() / name, ignored);
}

} // namespace rr
