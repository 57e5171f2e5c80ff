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

// The keys the host's table names; every other key is `other`. Each host's key-name mapping
// says which of its keys these are: Enter includes the keypad's, the letters are the keys
// labelled so.
enum class TableKey { other, enter, f11, f12, pause, p, m };

// What the host does for one of its keys.
enum class HostAction { none, fullscreen, pause, mute, screenshot };

// How a host key meets the pause.
enum class KeyHandling {
    job,   // does its job and leaves the game paused or running as it was
    pause, // pauses the running game, or goes on
};

// One of the host's actions.
struct HostJob {
    HostAction action;
    KeyHandling handling;
    std::string_view what;    // as the player reads it: "sound off or on"
    std::string_view setting; // the setting it changes, and the options that start with it
};

// One of the host's keys. A key with Alt needs Alt; one without needs neither Ctrl, Alt nor
// the system key. Shift never matters. A host key pressed acts once, however long it is held.
struct HostKey {
    TableKey key;
    bool alt;
    HostAction action;
    std::string_view name; // as the player reads it: "Alt+Enter"
    bool desktop_only;     // the browser leaves this key to the browser
};

// The tables, in the order the player reads them.
std::span<const HostKey> host_keys();
std::span<const HostJob> host_jobs();

// What a press of `key` with `mods` does on a host with or without the desktop's keys;
// HostAction::none when the key is not the host's.
HostAction host_action(TableKey key, Modifiers mods, bool desktop);

// How the keys of `action` meet the pause.
KeyHandling key_handling(HostAction action);

// The table as text, a line an action: its keys, then what it does.
std::string host_keys_text(bool desktop);

// The keys of the action that changes `setting`, "Alt+Enter or F11"; empty when no host key
// changes it.
std::string keys_changing(std::string_view setting, bool desktop);

} // namespace rr
