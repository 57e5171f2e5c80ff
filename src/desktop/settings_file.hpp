#pragma once

#include <filesystem>
#include <string>

#include "desktop/settings_text.hpp"

namespace rr {

// The settings file in the game's configuration folder (see config_folder).
inline constexpr const char* settings_file_name = "roadrumbler.ini";

// What reading the settings file found.
struct SettingsRead {
    enum class State {
        read,         // the file's text
        missing,      // no file yet
        unreadable,   // it could not be read: `reason` says why
        not_settings, // too long, or not text, to be a settings file: `reason` says which
    };
    State state = State::missing;
    SettingsText text;
    std::string reason;
};

// Reads the file without waiting on it: a pipe, a device or a folder in its place is
// unreadable, and no more than a settings file's bound is read.
SettingsRead read_settings(const std::filesystem::path& file);

// Replaces the file whole or not at all: writes a new file beside it, flushes it to the disk
// and renames it over the old one. Through a symbolic link, the linked file is the one
// replaced. Creates the folders it needs. Throws std::system_error, naming what failed.
void write_settings(const std::filesystem::path& file, const std::string& text);

// Removes the new files that earlier writes left beside the settings file when they were cut
// short (a kill, a power cut): those no game is writing now.
void remove_unfinished_writes(const std::filesystem::path& file);

} // namespace rr
