/*
 * Shows one page of text on a tinted background, waits for a key and returns to the title. Apart
 * from the tab stops, the page is written top to bottom without positions, so adding or removing a
 * print moves everything below it.
 */
#include <string_view>

#include "screens/screens.hpp"

namespace rr {

namespace {

// The distribution notice: 78 characters from 3 spaces, then 56 from 28 spaces.
constexpr std::string_view notice_1 =
    "   ROADRUMBLER is free software. You may share it under the GNU General Public";
constexpr std::string_view notice_2 = "                            License, version 2 or later.";
// The leading spaces set the column: 28 of them start the second line's words at column 29.
static_assert(notice_1.size() == 78 && notice_1.find_first_not_of(' ') == 3);
static_assert(notice_2.size() == 56 && notice_2.find_first_not_of(' ') == 28);

} // namespace

// Rows 2 to 11 are written in the text colour the title screen leaves in force (yellow).
Next show_about_screen(Game& game) {
    Machine& m = game.m;
    m.clear_screen();
    m.set_palette_entry(0, packed_rgb(24, 34, 5));
    // An empty print ends row 1, so the title line lands on row 2; the later ones leave rows 7,
    // 10, 13 and 14 blank.
    m.print_text("");
    m.tab_to(25);
    m.print_text("TITLE..........ROADRUMBLER");
    m.tab_to(25);
    m.print_text("AUTHOR.........ROADRUMBLER TEAM");
    m.tab_to(25);
    m.print_text("DATE...........JULY 21, 1998");
    m.tab_to(25);
    m.print_text("VERSION........2.0");
    m.tab_to(25);
    m.print_text("CREATED WITH...C++20 AND SDL 2");
    m.print_text("");
    m.print_text(notice_1);
    m.print_text(notice_2);
    m.print_text("");
    m.print_text("   If you have any comments, suggestions, or bug reports please send them to:");
    m.set_text_colour(15);
    m.print_text("                               roadrumbler@example.org");
    m.set_text_colour(14);
    m.print_text("");
    m.print_text("");
    m.print_text("                          Please visit my website at:");
    m.set_text_colour(11);
    m.print_text("                            https://roadrumbler.example.org/");
    wait_for_key(m);
    // Entry 0 was changed for this page alone; without the reset the tint would carry over to the
    // title screen.
    m.reset_palette();
    return Next::title;
}

} // namespace rr
