#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "desktop/records_file.hpp"
#include "records/record.hpp"

namespace rr {

// How the player is told something went wrong: on stderr, and where there is a window, over
// its picture.
using TellPlayer = std::function<void(std::string_view)>;

// Tells on stderr only.
void tell_on_stderr(std::string_view text);

// Appends a race won to `file` (records_path() when not given). A record that cannot be
// written is told through `tell`, with `and_then` after the reason, and the game goes
// on. Gives whether it was written.
bool keep_record(const Record& record,
                 const std::optional<std::filesystem::path>& file = std::nullopt,
                 const TellPlayer& tell = tell_on_stderr, std::string_view and_then = {});

} // namespace rr
