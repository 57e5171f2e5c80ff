#include "desktop/record_keeper.hpp"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>

#include "records/record.hpp"

namespace rr {

Finish finish_of(const WonRace& race) {
    // The seconds are already rounded to hundredths, as printed.
    return {static_cast<int>(race.minutes),
            static_cast<int>(std::lround(static_cast<double>(race.seconds) * 100)),
            static_cast<int>(race.speed), static_cast<int>(race.hits)};
}

void tell_on_stderr(std::string_view text) {
    std::fprintf(stderr, "roadrumbler: %.*s\n", static_cast<int>(text.size()), text.data());
}

void keep_record(const WonRace& race, const std::string& replay,
                 const std::optional<std::filesystem::path>& file, const TellPlayer& tell) {
    try {
        Record record = record_of(finish_of(race), std::time(nullptr));
        record.replay = replay;
        append_record(file ? *file : records_path(), record);
    } catch (const std::exception& e) {
        tell(std::string("the race is not recorded: ") + e.what());
    }
}

} // namespace rr
