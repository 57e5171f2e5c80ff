#pragma once

#include <filesystem>
#include <string>

#include "desktop/settings.hpp"

namespace rr {

// Where the settings live: $XDG_CONFIG_HOME/roadrumbler/roadrumbler.ini, or under
// $HOME/.config when XDG_CONFIG_HOME is unset, empty or not an absolute path. Empty when
// neither names a folder. Either argument may be null, as getenv gives it.
std::filesystem::path settings_path(const char* xdg_config_home, const char* home);

// What reading the settings file found.
struct SettingsRead {
    enum class State {
        read,       // the file's settings
        missing,    // no file yet: the defaults
        damaged,    // not settings the game understands: the defaults, and `reason` says why
        unreadable, // the file could not be read: the defaults, and `reason` says why
    };
    State state = State::missing;
    Settings settings;
    std::string reason;
};

SettingsRead read_settings(const std::filesystem::path& file);

// Replaces the file whole or not at all: writes a new file beside it, flushes it to the
// disk and renames it over the old one. Creates the folders it needs. Throws
// std::system_error, naming what failed, when it cannot.
void write_settings(const std::filesystem::path& file, const Settings& settings);

} // namespace rr
