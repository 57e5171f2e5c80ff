// The settings file on Windows: the same file and the same promises as settings_file.cpp,
// with Windows's own calls: read without waiting on what is not a file, replaced whole by a
// new file written beside it and moved over it.
#include <windows.h>

#include <CLI/CLI.hpp>

#include <sstream>
#include <system_error>

#include "desktop/settings_file.hpp"
#include "desktop/whole_number.hpp"

namespace rr {

namespace fs = std::filesystem;

namespace {

// A settings file is a few lines; anything much longer is not one.
constexpr std::size_t longest_file = 64 * 1024;

struct Handle {
    HANDLE h;
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
};

std::string last_error_text(DWORD error) {
    return std::system_category().message(static_cast<int>(error));
}

[[noreturn]] void fail(DWORD error, const std::string& what) {
    throw std::system_error(static_cast<int>(error), std::system_category(), what);
}

SettingsRead unreadable(std::string reason) {
    return {SettingsRead::State::unreadable, {}, std::move(reason)};
}

SettingsRead damaged(std::string reason) {
    constexpr std::size_t longest_reason = 100;
    if (reason.size() > longest_reason) reason = reason.substr(0, longest_reason - 3) + "...";
    for (char& c : reason)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return {SettingsRead::State::damaged, {}, std::move(reason)};
}

SettingsRead read_text(const fs::path& file, std::string& text) {
    const Handle in{CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (in.h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
        return unreadable(last_error_text(error));
    }
    if (GetFileType(in.h) != FILE_TYPE_DISK) return unreadable("not a regular file");
    char buffer[4096];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in.h, buffer, sizeof buffer, &got, nullptr))
            return unreadable(last_error_text(GetLastError()));
        if (got == 0) break;
        text.append(buffer, got);
        if (text.size() > longest_file) return damaged("longer than a settings file can be");
    }
    return {SettingsRead::State::read, {}, {}};
}

std::string settings_text(const Settings& s) {
    const auto yes_no = [](bool b) { return b ? "true" : "false"; };
    return "fullscreen = " + std::string(yes_no(s.fullscreen)) +
           "\nscale = " + std::to_string(s.scale) + "\nvolume = " + std::to_string(s.volume) +
           "\nmute = " + yes_no(s.mute) + "\n";
}

fs::path app_data_folder() {
    if (const wchar_t* data = _wgetenv(L"APPDATA"); data != nullptr && *data != L'\0') return data;
    return {};
}

} // namespace

fs::path settings_path(const char*, const char*) {
    const fs::path data = app_data_folder();
    if (data.empty()) return {};
    return data / "roadrumbler" / "roadrumbler.ini";
}

SettingsRead read_settings(const fs::path& file) {
    std::string text;
    SettingsRead result = read_text(file, text);
    if (result.state != SettingsRead::State::read) return result;
    CLI::App app;
    app.set_help_flag();
    app.config_formatter(std::make_shared<CLI::ConfigINI>());
    app.allow_config_extras(false);
    app.add_option("--fullscreen", result.settings.fullscreen);
    app.add_option("--scale", result.settings.scale)->transform(whole_number(0, max_scale));
    app.add_option("--volume", result.settings.volume)->transform(whole_number(0, 100));
    app.add_option("--mute", result.settings.mute);
    std::istringstream in(text);
    try {
        app.parse_from_stream(in);
    } catch (const CLI::Error& error) {
        return damaged(error.what());
    }
    return result;
}

void write_settings(const fs::path& file, const Settings& settings) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (error)
        throw std::system_error(error, "cannot create the folder " + file.parent_path().string());
    const fs::path temp = file.wstring() + L".new";
    {
        const Handle out{CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr)};
        if (out.h == INVALID_HANDLE_VALUE) fail(GetLastError(), "cannot write " + file.string());
        const std::string text = settings_text(settings);
        DWORD put = 0;
        if (!WriteFile(out.h, text.data(), static_cast<DWORD>(text.size()), &put, nullptr) ||
            put != text.size() || !FlushFileBuffers(out.h)) {
            const DWORD failure = GetLastError();
            DeleteFileW(temp.c_str());
            fail(failure, "cannot write " + file.string());
        }
    }
    if (!MoveFileExW(temp.c_str(), file.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD failure = GetLastError();
        DeleteFileW(temp.c_str());
        fail(failure, "cannot write " + file.string());
    }
}

} // namespace rr
