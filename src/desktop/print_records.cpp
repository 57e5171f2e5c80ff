#include "desktop/print_records.hpp"

#include <exception>
#include <iostream>

#include "desktop/records_file.hpp"
#include "desktop/replay_files.hpp"
#include "records/records_table.hpp"
#include "replays/replay_check.hpp"
#include "replays/replay_file.hpp"

namespace rr {

namespace {

// "verified", "differs" (its race does not reproduce or is not the record's), "damaged",
// "missing", or "none" for a record kept before races had replays.
std::string replay_word(const Record& record) {
    if (record.replay.empty()) return "none";
    const std::filesystem::path file = replays_folder() / record.replay;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return "missing";
    try {
        const Replay replay = read_replay_file(file);
        const bool same = replay.outcome == ReplayOutcome::won &&
                          replay.minutes == record.minutes &&
                          replay.hundredths == record.hundredths && replay.speed == record.speed &&
                          replay.hits == record.hits;
        return same && check_replay(replay).reproduces ? "verified" : "differs";
    } catch (const ReplayError&) {
        return "damaged";
    }
}

} // namespace

int print_records(std::ostream& out) {
    try {
        const std::vector<Record> best = best_records(read_records(records_path(), std::cerr));
        std::vector<std::string> replays;
        for (const Record& record : best) replays.push_back(replay_word(record));
        out << records_table(best, replays);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "roadrumbler: " << e.what() << "\n";
        return 1;
    }
}

} // namespace rr
