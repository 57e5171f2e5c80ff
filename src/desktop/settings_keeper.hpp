#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

#include "desktop/options.hpp"
#include "desktop/settings.hpp"
#include "hosts/sdl/host_options.hpp"

namespace rr {

// The settings kept between runs. The file's settings, with the command line over them,
// are this run's options; the command line itself is not remembered. What the player
// changes while playing is, and the file is written as it changes. A file that could not
// be read is left as it is; a damaged one is replaced at the first write.
class SettingsKeeper {
  public:
    // Reads `file` (empty: nothing is remembered). Complaints go to `messages`, a line each.
    SettingsKeeper(std::filesystem::path file, const CommandLine& line, std::ostream& messages);

    // The options to start with.
    const HostOptions& options() const { return options_; }

    // The host reports the options after the player changed one: the changes are
    // remembered and written.
    void player_changed(const HostOptions& now);

    // Writes the remembered settings unless the file already holds them. Called at exit,
    // for a write that failed or never happened.
    void save();

  private:
    std::filesystem::path file_;
    std::ostream& messages_;
    Settings remembered_;
    std::optional<Settings> on_disk_; // what the file holds, when it holds settings
    bool writable_ = true;
    HostOptions options_;
};

} // namespace rr
