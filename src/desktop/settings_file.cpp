#include "desktop/settings_file.hpp"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "desktop/system_file.hpp"

namespace rr {

namespace fs = std::filesystem;

namespace {

// A settings file is a few lines; anything much longer is not one.
constexpr std::size_t longest_file = 64 * 1024;

// A new file younger than this may be one that another game has made and not yet locked.
constexpr auto fresh = std::chrono::seconds(2);

SettingsRead not_read(SettingsRead::State state, std::string reason) {
    return {state, SettingsText{}, std::move(reason)};
}

// The file a write replaces: through a symbolic link, the one it points to.
fs::path written_file(const fs::path& file) {
    std::error_code error;
    fs::path target = fs::weakly_canonical(file, error);
    return error ? file : target;
}

// Whether `name` is one a new file beside `file_name` is given.
bool unfinished_write_name(const fs::path::string_type& name,
                           const fs::path::string_type& file_name) {
    constexpr std::size_t letters = NewFile::unique_letters;
    if (name.size() != file_name.size() + 1 + letters || !name.starts_with(file_name) ||
        name[file_name.size()] != '.')
        return false;
    return std::all_of(name.end() - letters, name.end(), [](fs::path::value_type c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

} // namespace

SettingsRead read_settings(const fs::path& file) {
    SystemFile in;
    std::error_code error = in.open(file, SystemFile::Open::read_replaceable);
    if (error) return not_read(SettingsRead::State::unreadable, error.message());
    if (!in.is_open()) return {};
    if (!in.regular(error)) return not_read(SettingsRead::State::unreadable, "not a regular file");
    const std::string text = in.read(0, longest_file + 1, error);
    if (error) return not_read(SettingsRead::State::unreadable, error.message());
    if (text.size() > longest_file)
        return not_read(SettingsRead::State::not_settings,
                        "longer than " + std::to_string(longest_file / 1024) + " KB");
    if (text.find('\0') != std::string::npos)
        return not_read(SettingsRead::State::not_settings, "not text");
    return {SettingsRead::State::read, SettingsText(text), ""};
}

void write_settings(const fs::path& file, const std::string& text) {
    const fs::path target = written_file(file);
    fs::path failed;
    if (const std::error_code error = make_folders(target.parent_path(), failed))
        throw std::system_error(error, "cannot create the folder " + failed.string());
    NewFile temp(target);
    std::error_code failure = temp.error();
    if (!failure) failure = temp.write_and_sync(text);
    if (!failure) failure = temp.replace_target();
    if (failure) throw std::system_error(failure, "cannot write " + target.string());
}

void remove_unfinished_writes(const fs::path& file) {
    const fs::path target = written_file(file);
    const fs::path::string_type file_name = target.filename().native();
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(target.parent_path(), error))
        if (unfinished_write_name(entry.path().filename().native(), file_name))
            remove_if_abandoned(entry, fresh);
}

} // namespace rr
