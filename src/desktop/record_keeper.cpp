#include "desktop/record_keeper.hpp"

#include <cstdio>
#include <exception>
#include <string>

namespace rr {

void tell_on_stderr(std::string_view text) {
    std::fprintf(stderr, "roadrumbler: %.*s\n", static_cast<int>(text.size()), text.data());
}

bool keep_record(const Record& record, const std::optional<std::filesystem::path>& file,
                 const TellPlayer& tell, std::string_view and_then) {
    try {
        append_record(file ? *file : records_path(), record);
        return true;
    } catch (const std::exception& e) {
        tell(std::string("the race is not recorded: ") + e.what() + std::string(and_then));
        return false;
    }
}

} // namespace rr
