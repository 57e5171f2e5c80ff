#include "desktop/record_keeper.hpp"

#include <cstdio>
#include <exception>
#include <string>
#include <utility>

#include "records/record.hpp"

namespace rr {

void tell_on_stderr(std::string_view text) {
    std::fprintf(stderr, "roadrumbler: %.*s\n", static_cast<int>(text.size()), text.data());
}

std::function<void(const WonRace&)> record_keeper(std::optional<std::filesystem::path> file,
                                                  TellPlayer tell) {
    return [file = std::move(file), tell = std::move(tell)](const WonRace& race) {
        try {
            append_record(file ? *file : records_path(), record_of(race, std::time(nullptr)));
        } catch (const std::exception& e) {
            tell(std::string("the race is not recorded: ") + e.what());
        }
    };
}

} // namespace rr
