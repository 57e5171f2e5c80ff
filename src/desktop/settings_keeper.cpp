/*
 * Works out this run's options from the settings file and the command line, then carries the
 * player's changes back to the file. remembered_ holds what the file ought to say and on_disk_
 * what was last read from it or written to it; save writes when the two differ. No usable path, an
 * unreadable file or a failed write clears writable_, and save then returns at once.
 */
#include "desktop/settings_keeper.hpp"

#include <algorithm>
#include <exception>

#include "desktop/settings_file.hpp"

namespace rr {

SettingsKeeper::SettingsKeeper(std::filesystem::path file, const CommandLine& line,
                               std::ostream& messages)
    : file_(std::move(file)), messages_(messages) {
    if (file_.empty()) {
        messages_ << "roadrumbler: neither XDG_CONFIG_HOME nor HOME names a folder: the settings "
                     "are not remembered\n";
        writable_ = false;
    } else {
        const SettingsRead read = read_settings(file_);
        switch (read.state) {
        case SettingsRead::State::read:
            remembered_ = read.settings;
            on_disk_ = read.settings;
            break;
        case SettingsRead::State::missing:
            break;
        case SettingsRead::State::damaged:
            messages_ << "roadrumbler: " << file_.string() << " is damaged (" << read.reason
                      << "): playing with the default settings, which will replace it\n";
            break;
        case SettingsRead::State::unreadable:
            messages_ << "roadrumbler: cannot read " << file_.string() << " (" << read.reason
                      << "): playing with the default settings, and leaving the file as it is\n";
            writable_ = false;
            break;
        }
    }
    // The command line goes into options_ alone. With volume 80 in the file and 30 on the line,
    // the run plays at 30 while remembered_ keeps 80.
    options_.fullscreen = line.fullscreen.value_or(remembered_.fullscreen);
    options_.scale = line.scale.value_or(remembered_.scale);
    options_.volume = line.volume.value_or(remembered_.volume);
    options_.mute = line.mute.value_or(remembered_.mute);
    options_.integer_scale = line.integer_scale;
    options_.autopause = line.autopause;
}

void SettingsKeeper::player_changed(const HostOptions& now) {
    // Kept within what the file takes, so that the next run reads it.
    if (now.fullscreen != options_.fullscreen) remembered_.fullscreen = now.fullscreen;
    // Each value is compared with options_, not remembered_, so a value from the command line that
    // the player left alone is not stored: in the case above, muting saves the mute and leaves 80
    // in the file.
    if (now.scale != options_.scale) remembered_.scale = std::clamp(now.scale, 0, max_scale);
    if (now.volume != options_.volume) remembered_.volume = std::clamp(now.volume, 0, 100);
    if (now.mute != options_.mute) remembered_.mute = now.mute;
    // Comes after the comparisons, which need the previous options.
    options_ = now;
    save();
}

void SettingsKeeper::save() {
    // An empty on_disk_ equals no settings, so after a missing or damaged file even unchanged
    // defaults are written.
    if (!writable_ || on_disk_ == remembered_) return;
    try {
        write_settings(file_, remembered_);
        on_disk_ = remembered_;
    } catch (const std::exception& e) {
        // Said once: the game plays on, and forgets.
        messages_ << "roadrumbler: " << e.what() << ": the settings are not remembered\n";
        writable_ = false;
    }
}

} // namespace rr
