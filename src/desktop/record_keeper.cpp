#include "desktop/record_keeper.hpp"

#include <cstdio>
#include <ctime>
#include <exception>

#include "records/record.hpp"

namespace rr {

void keep_record(const WonRace& race, const std::string& replay,
                 const std::optional<std::filesystem::path>& file) {
    try {
        Record record = record_of(race, std::time(nullptr));
        record.replay = replay;
        append_record(file ? *file : records_path(), record);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "roadrumbler: the race is not recorded: %s\n", e.what());
    }
}

} // namespace rr
