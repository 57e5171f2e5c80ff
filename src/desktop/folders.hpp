#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace rr {

// Reads an environment variable; null when it is unset.
using Environment = std::function<const char*(const char*)>;

// The game's folder for the player's settings: $XDG_CONFIG_HOME/roadrumbler, or
// ~/.config/roadrumbler when XDG_CONFIG_HOME is unset, empty or not an absolute path.
// Empty when there is no home folder either.
std::filesystem::path config_folder(const Environment& environment = std::getenv);

// The game's folder for the player's records: $XDG_DATA_HOME/roadrumbler, or
// ~/.local/share/roadrumbler likewise. Empty when there is no home folder either.
std::filesystem::path data_folder(const Environment& environment = std::getenv);

// What the player is told when data_folder() gives none.
extern const char* const no_records_folder;

// Where the settings file is, as --help tells the player.
std::string settings_file_shown();

} // namespace rr
