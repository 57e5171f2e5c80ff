#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "hosts/picture/window_size.hpp"

namespace rr {
namespace {

DisplayArea display(const char* name, Box bounds, int panel = 0) {
    return {name, bounds, {bounds.x, bounds.y, bounds.w, bounds.h - panel}};
}

WindowWish wish(int scale = 0, bool integer_scale = false, std::optional<WindowPlace> left = {},
                double pixels_per_unit = 1) {
    return {scale, integer_scale, std::move(left), pixels_per_unit};
}

// Openbox's frame: a title bar of 20 pixels, a bottom edge of 5, sides of 1.
constexpr WindowFrame openbox{1, 20, 1, 5};

TEST(WindowSize, OpensAtTheLargestThatFitsWithItsFrameOrAsAskedOrAsLeft) {
    const std::vector<DisplayArea> laptop{display("eDP-1", {0, 0, 1366, 768})};
    const std::vector<DisplayArea> full_hd{display("HDMI-1", {0, 0, 1920, 1080})};
    const std::vector<DisplayArea> two{display("HDMI-1", {0, 0, 1920, 1080}),
                                       display("eDP-1", {1920, 0, 1366, 768})};
    const std::vector<DisplayArea> with_panel{display("eDP-1", {0, 0, 1366, 768}, 30)};
    const std::vector<DisplayArea> small{display("VGA-1", {0, 0, 800, 480})};
    const auto left = [](const char* on, int x, int y, int w, int h) {
        return WindowPlace{on, x, y, w, h};
    };
    const struct {
        const char* what;
        const std::vector<DisplayArea>& displays;
        WindowFrame frame;
        WindowWish asked;
        Box box;
        int display;
        bool notice;
    } cases[] = {
        {"laptop", laptop, openbox, wish(), {189, 21, 988, 741}, 0, false},
        {"full HD", full_hd, openbox, wish(), {258, 21, 1404, 1053}, 0, false},
        {"no frame", full_hd, {}, wish(), {240, 0, 1440, 1080}, 0, false},
        {"under a panel", with_panel, openbox, wish(), {209, 21, 948, 711}, 0, false},
        {"whole factors", full_hd, openbox, wish(0, true), {320, 67, 1280, 960}, 0, false},
        {"whole factors, laptop", laptop, openbox, wish(0, true), {363, 151, 640, 480}, 0, false},
        {"scale 2 fits", full_hd, openbox, wish(2), {320, 67, 1280, 960}, 0, false},
        {"scale 2 too tall", laptop, openbox, wish(2), {363, 151, 640, 480}, 0, true},
        {"scale 12", full_hd, openbox, wish(12), {320, 67, 1280, 960}, 0, true},
        {"never below 640x480", small, openbox, wish(), {80, 20, 640, 480}, 0, false},
        {"as left, on the second display",
         two,
         openbox,
         wish(0, false, left("eDP-1", 100, 50, 800, 600)),
         {2020, 50, 800, 600},
         1,
         false},
        {"as left, whole factors or not",
         two,
         openbox,
         wish(0, true, left("eDP-1", 100, 50, 800, 600)),
         {2020, 50, 800, 600},
         1,
         false},
        {"its display gone",
         laptop,
         openbox,
         wish(0, false, left("HDMI-2", 100, 50, 800, 600)),
         {189, 21, 988, 741},
         0,
         false},
        {"too large for its display now",
         two,
         openbox,
         wish(0, false, left("eDP-1", 0, 20, 1404, 1053)),
         {2109, 21, 988, 741},
         1,
         false},
        {"its place off the display now",
         two,
         openbox,
         wish(0, false, left("eDP-1", 900, 50, 800, 600)),
         {2203, 91, 800, 600},
         1,
         false},
        {"a scale at the place left",
         two,
         openbox,
         wish(1, false, left("HDMI-1", 30, 40, 800, 600)),
         {30, 40, 640, 480},
         0,
         false},
        {"drawable pixels on a desktop at 200 %",
         laptop,
         openbox,
         wish(2, false, {}, 2.0),
         {363, 151, 640, 480},
         0,
         false},
        {"whole factors at 200 %",
         laptop,
         openbox,
         wish(0, true, {}, 2.0),
         {203, 31, 960, 720},
         0,
         false},
        {"at least 640x480 pixels at 200 %",
         small,
         openbox,
         wish(0, false, {}, 2.0),
         {98, 21, 604, 453},
         0,
         false},
    };
    for (const auto& c : cases) {
        const WindowChoice choice = choose_window(c.displays, c.frame, c.asked);
        EXPECT_EQ(choice.box, c.box) << c.what << ": " << choice.box.x << "," << choice.box.y << " "
                                     << choice.box.w << "x" << choice.box.h;
        EXPECT_EQ(choice.display, c.display) << c.what;
        EXPECT_EQ(!choice.notice.empty(), c.notice) << c.what << ": " << choice.notice;
    }
    EXPECT_EQ(choose_window(laptop, openbox, wish(3)).notice,
              "scale 3 (1920x1440) does not fit the screen (1366x768): the window opens at "
              "scale 1, the largest that fits");
}

TEST(WindowSize, APlaceIsRememberedOnTheDisplayThatHoldsTheWindowsCentre) {
    const std::vector<DisplayArea> two{display("HDMI-1", {0, 0, 1920, 1080}),
                                       display("eDP-1", {1920, 0, 1366, 768})};
    EXPECT_EQ(window_place(two, {2020, 50, 800, 600}), (WindowPlace{"eDP-1", 100, 50, 800, 600}));
    EXPECT_EQ(window_place(two, {1600, 10, 800, 600}), (WindowPlace{"eDP-1", -320, 10, 800, 600}));
    EXPECT_EQ(window_place(two, {1000, 10, 800, 600}), (WindowPlace{"HDMI-1", 1000, 10, 800, 600}));
    // Nowhere on a display: the first.
    EXPECT_EQ(window_place(two, {-2000, 10, 800, 600}),
              (WindowPlace{"HDMI-1", -2000, 10, 800, 600}));
    // What is remembered opens where it was.
    for (const Box& box : {Box{2020, 50, 800, 600}, Box{100, 200, 1024, 768}}) {
        const WindowPlace place = window_place(two, box);
        EXPECT_EQ(choose_window(two, openbox, wish(0, false, place)).box, box);
    }
}

} // namespace
} // namespace rr
