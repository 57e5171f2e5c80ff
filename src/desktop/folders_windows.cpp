// The game's folders on Windows: the settings and the records both in the user's roaming
// application data, %APPDATA%\roadrumbler, as Windows asks of programs.
#include <windows.h>

#include <shlobj.h>

#include "desktop/folders.hpp"

namespace rr {

namespace {

std::filesystem::path game_folder(const Environment& environment) {
    PWSTR known = nullptr;
    const bool found = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known) == S_OK;
    std::filesystem::path folder = found ? std::filesystem::path(known) : std::filesystem::path();
    CoTaskMemFree(known);
    if (folder.empty())
        if (const char* data = environment("APPDATA"); data != nullptr && *data != '\0')
            folder = data;
    return folder.empty() ? folder : folder / "roadrumbler";
}

} // namespace

std::filesystem::path config_folder(const Environment& environment) {
    return game_folder(environment);
}

std::filesystem::path data_folder(const Environment& environment) {
    return game_folder(environment);
}

const char* const no_records_folder = "no folder to keep the records in";

std::string settings_file_shown() {
    return "%APPDATA%\\roadrumbler\\roadrumbler.ini";
}

} // namespace rr
