#include <gtest/gtest.h>

#include <string>

#include "settings/settings.hpp"

namespace rr {
namespace {

TEST(SettingsTable, WhatTheFileWritesReadsBackForEverySetting) {
    Settings changed;
    changed.fullscreen = true;
    changed.scale = max_scale;
    changed.integer_scale = true;
    changed.volume = 0;
    changed.mute = true;
    changed.autopause = false;
    changed.window = WindowPlace{"HDMI-1 (left)", -8, 30, 1404, 1053};
    changed.board = "https://board.example/rr/";
    changed.name = "Ann O'Neil-2_b.";
    for (const Settings& s : {Settings{}, changed})
        for (const SettingRow& row : settings_table) {
            EXPECT_EQ(find_setting(row.key), &row);
            const std::string text = value_text(row, s);
            if (text.empty()) continue; // no window remembered yet
            Settings back;
            EXPECT_EQ(read_value(row, text, back), "") << row.key << " = " << text;
            EXPECT_TRUE(same_value(row, back, s)) << row.key << " = " << text;
        }
}

TEST(SettingsTable, ValuesAreTakenAsAPlayerWritesThemOrSayWhyNot) {
    const struct {
        const char* key;
        const char* text;
        const char* wrong; // "" when taken
        const char* taken; // as the file then writes it
    } cases[] = {
        {"volume", "010", "", "10"}, // decimal, not octal
        {"volume", "0", "", "0"},
        {"volume", "101", "is out of range 0..100", ""},
        {"volume", "-1", "is not a whole number", ""},
        {"volume", "0x10", "is not a whole number", ""},
        {"volume", "99999999999", "is not a whole number", ""},
        {"volume", "", "is not a whole number", ""},
        {"scale", "12", "", "12"},
        {"scale", "13", "is out of range 0..12", ""},
        {"scale", "2.5", "is not a whole number", ""},
        {"mute", "Yes", "", "true"},
        {"mute", "off", "", "false"},
        {"fullscreen", "1", "", "true"},
        {"fullscreen", "maybe", "is not true or false", ""},
        {"window", "800x600 at -10,20 on DP-1", "", "800x600 at -10,20 on DP-1"},
        {"window", "800x600 at 10,20", "is not WIDTHxHEIGHT at X,Y on DISPLAY", ""},
        {"window", "0x600 at 10,20 on DP-1", "is not WIDTHxHEIGHT at X,Y on DISPLAY", ""},
        {"window", "800x600 at 10 on DP-1", "is not WIDTHxHEIGHT at X,Y on DISPLAY", ""},
        {"window", "800x600 at 10,20 on ", "is not WIDTHxHEIGHT at X,Y on DISPLAY", ""},
        {"board", "http://127.0.0.1:8080", "", "http://127.0.0.1:8080"},
        {"board", "https://board.example/rr/", "", "https://board.example/rr/"},
        {"board", "", "", ""}, // none: nothing is sent
        {"board", "board.example", "is not an http:// or https:// address", ""},
        {"board", "ftp://board.example", "is not an http:// or https:// address", ""},
        {"board", "http://", "is not an http:// or https:// address", ""},
        {"board", "http:///path", "is not an http:// or https:// address", ""},
        {"board", "http://a b", "is not an http:// or https:// address", ""},
        {"board", "http://a\r\nHost: b", "is not an http:// or https:// address", ""},
        {"board", "http://ann:secret@board.example", "is not an http:// or https:// address", ""},
        {"name", "Ann O'Neil", "", "Ann O'Neil"},
        {"name", "x", "", "x"},
        {"name", "12345678901234567890", "", "12345678901234567890"},
        {"name", "123456789012345678901", "is not 1 to 20 letters, digits, spaces and -_.'", ""},
        {"name", "", "is not 1 to 20 letters, digits, spaces and -_.'", ""},
        {"name", "<b>Ann</b>", "is not 1 to 20 letters, digits, spaces and -_.'", ""},
        {"name", "Ann;--", "is not 1 to 20 letters, digits, spaces and -_.'", ""},
        {"name", "Zo\xc3\xab", "is not 1 to 20 letters, digits, spaces and -_.'", ""},
        {"name", "a\tb", "is not 1 to 20 letters, digits, spaces and -_.'", ""},
    };
    for (const auto& c : cases) {
        const SettingRow& row = *find_setting(c.key);
        Settings s;
        const Settings before = s;
        EXPECT_EQ(read_value(row, c.text, s), c.wrong) << c.key << " = " << c.text;
        if (*c.wrong == '\0')
            EXPECT_EQ(value_text(row, s), c.taken) << c.key << " = " << c.text;
        else
            EXPECT_EQ(s, before) << c.key << " = " << c.text << " changed the settings";
    }
}

} // namespace
} // namespace rr
