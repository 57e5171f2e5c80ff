#include "hosts/input/host_keys.hpp"

#include <algorithm>
#include <array>

namespace rr {

namespace {

constexpr std::array<HostKey, 6> table = {{
    {TableKey::enter, true, HostAction::fullscreen, "Alt+Enter", false},
    {TableKey::f11, false, HostAction::fullscreen, "F11", false},
    {TableKey::pause, false, HostAction::pause, "Pause", false},
    {TableKey::p, true, HostAction::pause, "Alt+P", false},
    {TableKey::m, true, HostAction::mute, "Alt+M", false},
    {TableKey::f12, false, HostAction::screenshot, "F12", true},
}};

constexpr std::string_view what(HostAction action) {
    switch (action) {
    case HostAction::fullscreen:
        return "fullscreen or back to the window";
    case HostAction::pause:
        return "pause, or go on";
    case HostAction::mute:
        return "sound off or on";
    case HostAction::screenshot:
        return "save the picture as a PNG screenshot";
    case HostAction::none:
        break;
    }
    return {};
}

} // namespace

std::span<const HostKey> host_keys() {
    return table;
}

HostAction host_action(TableKey key, Modifiers mods, bool desktop) {
    if (key == TableKey::other || mods.ctrl || mods.meta) return HostAction::none;
    for (const HostKey& k : host_keys())
        if (k.key == key && k.alt == mods.alt && (desktop || !k.desktop_only)) return k.action;
    return HostAction::none;
}

std::string host_keys_text(bool desktop) {
    std::string text;
    HostAction last = HostAction::none;
    std::string line;
    const auto finish = [&] {
        if (line.empty()) return;
        line.resize(std::max<std::size_t>(line.size() + 2, 20), ' ');
        text += line;
        text += what(last);
        text += '\n';
        line.clear();
    };
    for (const HostKey& k : host_keys()) {
        if (k.desktop_only && !desktop) continue;
        if (k.action != last) finish();
        line += line.empty() ? "  " : ", ";
        line += k.name;
        last = k.action;
    }
    finish();
    return text;
}

} // namespace rr
