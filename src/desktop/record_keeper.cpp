/*
 * Builds the callback that links a won race to the records file. The default path is worked out at
 * each win, inside the try, so a missing home folder is reported like a failed write.
 */
#include "desktop/record_keeper.hpp"

#include <cstdio>
#include <exception>
#include <utility>

#include "records/record.hpp"

namespace rr {

std::function<void(const WonRace&)> record_keeper(std::optional<std::filesystem::path> file) {
    return [file = std::move(file)](const WonRace& race) {
        try {
            append_record(file ? *file : records_path(), record_of(race, std::time(nullptr)));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "roadrumbler: the race is not recorded: %s\n", e.what());
        }
    };
}

} // namespace rr
