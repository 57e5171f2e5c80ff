#pragma once

#include <span>
#include <string>
#include <string_view>

namespace rr {

// The modifiers held with a key.
struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false; // the system key: Windows, Command, Super
    friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

// The keys the host's table names; every other key is `other`. Each host says which of its
// keys these are: Enter includes the keypad's, the letters are the keys labelled so.
enum class TableKey { other, enter, f11, f12, pause, p, m };

// What the host does for one of its keys.
enum class HostAction { none, fullscreen, pause, mute, screenshot };

// One of the host's keys. A key with Alt needs Alt; one without needs neither Ctrl, Alt nor
// the system key. Shift never matters.
struct HostKey {
    TableKey key;
    bool alt;
    HostAction action;
    std::string_view name; // as the player reads it: "Alt+Enter"
    bool desktop_only;     // the browser leaves this key to the browser
};

// The table, in the order the player reads it.
std::span<const HostKey> host_keys();

// What a press of `key` with `mods` does on a host with or without the desktop's keys;
// HostAction::none when the key is not the host's.
HostAction host_action(TableKey key, Modifiers mods, bool desktop);

// The table as text, a line an action: its keys, then what it does.
std::string host_keys_text(bool desktop);

} // namespace rr
