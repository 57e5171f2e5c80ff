#pragma once

#include <ctime>
#include <filesystem>

#include "machine/screen.hpp"

namespace rr {

// Where the player's screenshots go: roadrumbler/ in the pictures folder, which is `pictures`
// (XDG_PICTURES_DIR) when that is an absolute path, else the one the desktop's user-dirs.dirs
// file names (`user_dirs`, its $HOME being `home`); without either, the records' folder.
std::filesystem::path screenshot_folder(const char* pictures,
                                        const std::filesystem::path& user_dirs, const char* home);

// Saves the screen as the game drew it, 640x480 through its palette, as a PNG in `folder`
// (made when missing), named for the local time `now`, never over an earlier file. Gives
// the file's path; throws std::runtime_error or std::filesystem::filesystem_error.
std::filesystem::path save_screenshot(const Screen& screen, const std::filesystem::path& folder,
                                      std::time_t now);

} // namespace rr
