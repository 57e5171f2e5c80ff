#include "desktop/folders.hpp"

#include <pwd.h>
#include <unistd.h>

namespace rr {

namespace {

bool absolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// $HOME, or the home folder the user database gives when HOME is not an absolute path.
std::filesystem::path home_folder(const Environment& environment) {
    if (const char* home = environment("HOME"); absolute(home)) return home;
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && absolute(user->pw_dir))
        return user->pw_dir;
    return {};
}

// $VARIABLE/roadrumbler, or else ~/FALLBACK/roadrumbler.
std::filesystem::path game_folder(const Environment& environment, const char* variable,
                                  const char* fallback) {
    if (const char* base = environment(variable); absolute(base))
        return std::filesystem::path(base) / "roadrumbler";
    const std::filesystem::path home = home_folder(environment);
    if (home.empty()) return {};
    return home / fallback / "roadrumbler";
}

} // namespace

std::filesystem::path config_folder(const Environment& environment) {
    return game_folder(environment, "XDG_CONFIG_HOME", ".config");
}

std::filesystem::path data_folder(const Environment& environment) {
    return game_folder(environment, "XDG_DATA_HOME", ".local/share");
}

const char* const no_records_folder = "no home folder to keep the records in";

std::string settings_file_shown() {
    return "$XDG_CONFIG_HOME/roadrumbler/roadrumbler.ini (~/.config/roadrumbler/ by default)";
}

} // namespace rr
