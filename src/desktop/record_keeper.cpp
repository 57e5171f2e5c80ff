#include "desktop/record_keeper.hpp"

#include <cmath>
#include <cstdio>
#include <exception>
#include <utility>

namespace rr {

Record record_of(const WonRace& race, std::time_t won) {
    std::tm local{};
    localtime_r(&won, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
    // The seconds are already rounded to hundredths, as shown.
    return Record{static_cast<int>(race.minutes),
                  static_cast<int>(std::lround(static_cast<double>(race.seconds) * 100)), date,
                  static_cast<int>(race.speed), static_cast<int>(race.hits)};
}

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
