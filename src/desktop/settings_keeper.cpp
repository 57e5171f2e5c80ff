#include "desktop/settings_keeper.hpp"

#include <algorithm>
#include <exception>
#include <optional>

#include "desktop/settings_file.hpp"

namespace rr {

namespace {

// Complaints about the file's lines shown at most; the rest are counted.
constexpr std::size_t complaints_shown = 10;

} // namespace

SettingsKeeper::SettingsKeeper(const std::filesystem::path& folder, const CommandLine& line,
                               std::ostream& messages)
    : messages_(messages) {
    if (folder.empty()) {
        messages_ << "roadrumbler: no home folder to keep the settings in: the settings are not "
                     "remembered\n";
        writable_ = false;
    } else {
        file_ = folder / settings_file_name;
        SettingsRead read = read_settings(file_);
        switch (read.state) {
        case SettingsRead::State::read:
            on_disk_ = std::move(read.text);
            exists_ = true;
            tell_complaints();
            break;
        case SettingsRead::State::missing:
            break;
        case SettingsRead::State::unreadable:
            messages_ << "roadrumbler: cannot read " << file_.string() << " (" << read.reason
                      << "): playing with the default settings, and leaving the file as it is\n";
            writable_ = false;
            break;
        case SettingsRead::State::not_settings:
            messages_ << "roadrumbler: " << file_.string() << " is not a settings file ("
                      << read.reason
                      << "): playing with the default settings, which are not saved this run\n";
            writable_ = false;
            break;
        }
        if (writable_) remove_unfinished_writes(file_);
    }
    remembered_ = on_disk_.settings();
    options_ = remembered_;
    for (const std::string_view key : line.given) {
        copy_value(*find_setting(key), line.settings, options_);
        scale_given_ = scale_given_ || key == "scale";
    }
}

void SettingsKeeper::tell_complaints() {
    const std::string name = file_.filename().string();
    const auto& complaints = on_disk_.complaints();
    for (std::size_t i = 0; i < std::min(complaints.size(), complaints_shown); ++i)
        messages_ << name << " line " << complaints[i].line << ": " << complaints[i].what
                  << ", ignored\n";
    if (complaints.size() > complaints_shown)
        messages_ << name << ": " << complaints.size() - complaints_shown
                  << " more lines not understood, ignored\n";
}

void SettingsKeeper::player_changed(const Settings& now) {
    const std::optional<WindowPlace> kept = remembered_.window;
    for (const SettingRow& row : settings_table)
        if (row.remembered && !same_value(row, now, options_)) copy_value(row, now, remembered_);
    // The size --scale gave the window is not remembered, as no option is: only its place.
    if (scale_given_ && now.window) {
        remembered_.window = kept;
        if (kept) {
            remembered_.window->display = now.window->display;
            remembered_.window->x = now.window->x;
            remembered_.window->y = now.window->y;
        }
    }
    options_ = now;
    save();
}

void SettingsKeeper::save() {
    if (!writable_ || on_disk_.settings() == remembered_) return;
    SettingsText text = on_disk_;
    if (exists_) {
        for (const SettingRow& row : settings_table)
            if (!same_value(row, remembered_, text.settings())) text.set(row, remembered_);
    } else {
        text = SettingsText(SettingsText::fresh(remembered_));
    }
    try {
        write_settings(file_, text.text());
        on_disk_ = std::move(text);
        exists_ = true;
    } catch (const std::exception& e) {
        // Said once: the game plays on, and forgets.
        messages_ << "roadrumbler: " << e.what() << ": the settings are not remembered\n";
        writable_ = false;
    }
}

} // namespace rr
