#pragma once

#include <filesystem>
#include <ostream>

#include "desktop/options.hpp"
#include "desktop/settings_text.hpp"
#include "settings/settings.hpp"

namespace rr {

// The settings kept between runs. The file's settings, with the command line over them,
// are this run's options; the command line itself is not remembered. What the player
// changes while playing is, and the file is rewritten as it changes: the changed values
// only, every other line as the player left it. A file that could not be read, or that is
// not a settings file, is left untouched.
class SettingsKeeper {
  public:
    // Reads the settings file in `folder` (empty: nothing is remembered) and removes what
    // earlier runs left of their writes. Complaints go to `messages`, a line each.
    SettingsKeeper(const std::filesystem::path& folder, const CommandLine& line,
                   std::ostream& messages);

    // The options to start with.
    const Settings& options() const { return options_; }

    // The host reports the options after the player changed one, and at exit with where
    // the window was left: the changes to the remembered settings are written.
    void player_changed(const Settings& now);

  private:
    std::filesystem::path file_;
    std::ostream& messages_;
    Settings remembered_;
    SettingsText on_disk_; // the file's text as last read or written
    bool exists_ = false;
    bool scale_given_ = false; // the window's size is the command line's
    bool writable_ = true;
    Settings options_;

    void tell_complaints();
    void save();
};

} // namespace rr
