#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "desktop/settings_text.hpp"

namespace rr {
namespace {

// The defaults with a change.
Settings with(const std::function<void(Settings&)>& change) {
    Settings s;
    change(s);
    return s;
}

std::vector<std::string> said(const SettingsText& text) {
    std::vector<std::string> out;
    for (const SettingsComplaint& c : text.complaints())
        out.push_back(std::to_string(c.line) + ": " + c.what);
    return out;
}

TEST(SettingsText, ReadsWhatAPlayerMightWriteByHand) {
    const struct {
        std::string text;
        Settings expected;
    } cases[] = {
        {"", {}},
        {"volume=30\n", with([](Settings& s) { s.volume = 30; })},
        {"; comment\n\n  mute = yes  \nfullscreen=1\n", with([](Settings& s) {
             s.mute = true;
             s.fullscreen = true;
         })},
        // A byte-order mark and CRLF line ends, as some editors write.
        {"\xEF\xBB\xBFscale = 04\r\nvolume = 7 ; quieter\r\n", with([](Settings& s) {
             s.scale = 4;
             s.volume = 7;
         })},
        {"# a note\nVOLUME = 5\nInteger-Scale = TRUE", with([](Settings& s) {
             s.volume = 5;
             s.integer_scale = true;
         })},
        {"autopause = off\nwindow = 800x600 at 10,-5 on DP-1 ; where it was\n",
         with([](Settings& s) {
             s.autopause = false;
             s.window = WindowPlace{"DP-1", 10, -5, 800, 600};
         })},
    };
    for (const auto& c : cases) {
        const SettingsText text(c.text);
        EXPECT_EQ(text.settings(), c.expected) << c.text;
        EXPECT_EQ(said(text), std::vector<std::string>{}) << c.text;
        EXPECT_EQ(text.text(), c.text);
    }
}

TEST(SettingsText, ALineNotUnderstoodIsNamedAndTheOthersStillApply) {
    const SettingsText text("[roadrumbler]\n"
                            "volume = 40\n"
                            "scale = 99\n"
                            "speed = 10\n"
                            "volume = 4\n"
                            "mute = maybe\n"
                            "fullscreen\n"
                            "mute = true\n"
                            "\x1b[31mred\x07 = 1\n"
                            "scale = " +
                            std::string(200, '9') + "\n");
    EXPECT_EQ(said(text), (std::vector<std::string>{
                              "1: [roadrumbler]: the file has no sections",
                              "3: scale = 99 is out of range 0..12",
                              "4: speed is not a setting",
                              "5: volume = 4 repeats line 2",
                              "6: mute = maybe is not true or false",
                              "7: fullscreen is not name = value",
                              "9: \\x1B[31mred\\x07 is not a setting",
                              "10: scale = " + std::string(57, '9') + "... is not a whole number",
                          }));
    EXPECT_EQ(text.settings(), with([](Settings& s) {
                  s.volume = 40;
                  s.mute = true; // a bad line given before does not hold back a good one
              }));
}

// Whatever bytes the file holds, a complaint reaches the terminal as plain text that says
// which: a control character or a byte of no UTF-8 character as \xNN, letters as they are.
TEST(SettingsText, AComplaintShowsTheFilesBytesEscaped) {
    const auto repeated = [](const std::string& piece, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += piece;
        return out;
    };
    const struct {
        std::string name, shown;
    } cases[] = {
        {"caf\xC3\xA9", "caf\xC3\xA9"},   // UTF-8 letters stay
        {"\x1B[2J\x07", "\\x1B[2J\\x07"}, // a terminal cleared, a bell
        {"\xC2\x9B"
         "2J",
         "\\xC2\\x9B2J"},                    // C1's CSI
        {"\xFF\xFE", "\\xFF\\xFE"},          // no UTF-8 at all
        {"\xC0\xAF", "\\xC0\\xAF"},          // an overlong slash
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"}, // a surrogate
        {"\xE2\x82", "\\xE2\\x82"},          // cut short
        {"a\\x41", "a\\x5Cx41"},             // a backslash cannot pass for an escape
        {"\x7F", "\\x7F"},
        // Cut short whole: an escape is never split.
        {std::string(30, '\x01'), repeated("\\x01", 14) + "..."},
    };
    for (const auto& c : cases) {
        const SettingsText text(c.name + " = 1\n");
        ASSERT_EQ(said(text).size(), 1u) << c.shown;
        EXPECT_EQ(said(text)[0], "1: " + c.shown + " is not a setting");
    }
}

TEST(SettingsText, ASettingChangesOnItsLineAndEveryOtherLineStaysAsThePlayerWroteIt) {
    SettingsText text("; my settings\r\n"
                      "  fullscreen=false   ; windowed at work\r\n"
                      "scale = 99\r\n"
                      "speed = 10\r\n"
                      "volume = 30");
    const Settings now = with([](Settings& s) {
        s.fullscreen = true;
        s.volume = 30;
        s.window = WindowPlace{"eDP-1", 189, 21, 988, 741};
    });
    for (const SettingRow& row : settings_table)
        if (!same_value(row, now, text.settings())) text.set(row, now);
    EXPECT_EQ(text.text(), "; my settings\r\n"
                           "  fullscreen=true   ; windowed at work\r\n"
                           "scale = 99\r\n"
                           "speed = 10\r\n"
                           "volume = 30\r\n"
                           "window = 988x741 at 189,21 on eDP-1\r\n");
    EXPECT_EQ(SettingsText(text.text()).settings(), now);

    // A bad line is kept, and the value that replaces it follows it, so that it applies.
    SettingsText bad("mute = maybe\n");
    bad.set(*find_setting("mute"), with([](Settings& s) { s.mute = true; }));
    EXPECT_EQ(bad.text(), "mute = maybe\nmute = true\n");
    EXPECT_TRUE(SettingsText(bad.text()).settings().mute);
}

TEST(SettingsText, AFreshFileHoldsEverySettingWithWhatItIsAndReadsBackWhole) {
    const Settings s = with([](Settings& s) {
        s.fullscreen = true;
        s.scale = 3;
        s.volume = 55;
        s.autopause = false;
        s.window = WindowPlace{"screen", 0, 0, 640, 480};
    });
    const std::string fresh = SettingsText::fresh(s);
    const SettingsText text(fresh);
    EXPECT_EQ(text.settings(), s);
    EXPECT_EQ(said(text), std::vector<std::string>{});
    EXPECT_NE(fresh.find("; 0..100: the sound's volume\nvolume = 55\n"), std::string::npos)
        << fresh;
    // No window yet: no line for it.
    EXPECT_EQ(SettingsText::fresh(Settings{}).find("\nwindow ="), std::string::npos);
}

} // namespace
} // namespace rr
