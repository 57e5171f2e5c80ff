#include "hosts/input/host_keys.hpp"

#include <algorithm>
#include <array>

namespace rr {

namespace {

constexpr std::array<HostKey, 6> keys = {{
    {TableKey::enter, true, HostAction::fullscreen, "Alt+Enter", false},
    {TableKey::f11, false, HostAction::fullscreen, "F11", false},
    {TableKey::pause, false, HostAction::pause, "Pause", false},
    {TableKey::p, true, HostAction::pause, "Alt+P", false},
    {TableKey::m, true, HostAction::mute, "Alt+M", false},
    {TableKey::f12, false, HostAction::screenshot, "F12", true},
}};

constexpr std::array<HostJob, 4> jobs = {{
    {HostAction::fullscreen, KeyHandling::job, "fullscreen or back to the window", "fullscreen"},
    {HostAction::pause, KeyHandling::pause, "pause, or go on", ""},
    {HostAction::mute, KeyHandling::job, "sound off or on", "mute"},
    {HostAction::screenshot, KeyHandling::job, "save the picture as a PNG screenshot", ""},
}};

const HostJob* job_of(HostAction action) {
    const auto it = std::find_if(jobs.begin(), jobs.end(),
                                 [action](const HostJob& j) { return j.action == action; });
    return it == jobs.end() ? nullptr : &*it;
}

} // namespace

std::span<const HostKey> host_keys() {
    return keys;
}

std::span<const HostJob> host_jobs() {
    return jobs;
}

HostAction host_action(TableKey key, Modifiers mods, bool desktop) {
    if (key == TableKey::other || mods.ctrl || mods.meta) return HostAction::none;
    for (const HostKey& k : keys)
        if (k.key == key && k.alt == mods.alt && (desktop || !k.desktop_only)) return k.action;
    return HostAction::none;
}

KeyHandling key_handling(HostAction action) {
    const HostJob* job = job_of(action);
    return job ? job->handling : KeyHandling::job;
}

std::string host_keys_text(bool desktop) {
    std::string text;
    for (const HostJob& job : jobs) {
        std::string line;
        for (const HostKey& k : keys) {
            if (k.action != job.action || (k.desktop_only && !desktop)) continue;
            line += line.empty() ? "  " : ", ";
            line += k.name;
        }
        if (line.empty()) continue;
        line.resize(std::max<std::size_t>(line.size() + 2, 20), ' ');
        text += line;
        text += job.what;
        text += '\n';
    }
    return text;
}

std::string keys_changing(std::string_view setting, bool desktop) {
    std::string names;
    for (const HostJob& job : jobs) {
        if (setting.empty() || job.setting != setting) continue;
        for (const HostKey& k : keys) {
            if (k.action != job.action || (k.desktop_only && !desktop)) continue;
            if (!names.empty()) names += " or ";
            names += k.name;
        }
    }
    return names;
}

} // namespace rr
