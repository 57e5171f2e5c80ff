#include "desktop/replay_keeper.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <exception>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "desktop/replay_files.hpp"
#include "desktop/system_file.hpp"
#include "replays/replay_file.hpp"

namespace rr {

namespace {

// What lengthening a replay leaves when it is killed mid-way: the name save_replay gave a race
// won, a dot and the new file's letters. Removed once a day old, as the replays' own
// unfinished writes are; no other name is touched.
void remove_abandoned_lengthenings(const std::filesystem::path& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const std::size_t dot = name.rfind('.');
        if (dot == std::string::npos || name.size() - dot != 7) continue;
        const std::string_view letters = std::string_view(name).substr(dot + 1);
        if (std::all_of(letters.begin(), letters.end(),
                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }) &&
            won_replay_name(std::string_view(name).substr(0, dot)))
            remove_if_abandoned(entry, std::chrono::hours(24));
    }
}

} // namespace

FolderKeeper::FolderKeeper(std::optional<std::filesystem::path> records,
                           std::optional<std::filesystem::path> folder, TellPlayer tell)
    : records_(std::move(records)), folder_(std::move(folder)), tell_(std::move(tell)) {}

std::filesystem::path FolderKeeper::folder() const {
    return folder_ ? *folder_ : replays_folder();
}

void FolderKeeper::keep(const Replay& replay, const std::optional<Record>& record) {
    won_.clear();
    std::string name;
    try {
        name = save_replay(folder(), replay, std::time(nullptr));
    } catch (const std::exception& e) {
        tell_(std::string("the race's replay is not kept: ") + e.what());
    }
    if (!record) return;
    Record named = *record;
    named.replay = name;
    if (keep_record(named, records_, tell_, name.empty() ? "" : "; nor is its replay")) {
        won_ = name;
        return;
    }
    if (name.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(folder() / name, ignored);
}

void FolderKeeper::lengthen(const Replay& replay) {
    if (won_.empty()) return;
    const std::filesystem::path file = folder() / std::exchange(won_, {});
    remove_abandoned_lengthenings(file.parent_path());
    // A new file takes the old one's place whole, so that the record always names a replay.
    const std::vector<std::uint8_t> bytes = encode_replay(replay);
    NewFile longer(file);
    std::error_code error = longer.error();
    if (!error) error = longer.write_and_sync(std::string(bytes.begin(), bytes.end()));
    if (!error) error = longer.replace_target();
    if (error)
        tell_("the race's replay keeps no win screen: cannot write " + file.string() + ": " +
              error.message());
}

} // namespace rr
