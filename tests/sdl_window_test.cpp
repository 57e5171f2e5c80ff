#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/picture/notice_label.hpp"
#include "hosts/picture/picture_scaler.hpp"
#include "hosts/sdl/window.hpp"

namespace rr {
namespace {

// The window drawn in software on SDL's dummy video driver, whose window pixels can be read
// back: a 1024x768 display, so fullscreen fills it by filtering and a window at scale 1 does not.
class SdlWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

// What the window should show, drawn whole: the picture as the scaler places it, on black.
std::vector<std::uint32_t> drawn_whole(const Screen& screen, int w, int h, const Palette& palette) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h, 0);
    PictureScaler(w, h, false)
        .draw(screen.data(), argb_palette(palette), out.data(), w, 0, screen_height - 1);
    return out;
}

// The window's pixels, 0xRRGGBB.
std::vector<std::uint32_t> shown(SDL_Window* window, int& w, int& h) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    w = surface->w;
    h = surface->h;
    std::vector<std::uint32_t> out;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        out.insert(out.end(), row, row + w);
    }
    return out;
}

std::vector<std::uint32_t> rgb(std::vector<std::uint32_t> pixels) {
    for (auto& p : pixels) p &= 0xFFFFFFu;
    return pixels;
}

TEST_F(SdlWindowTest, ChangedRowsDrawnAloneShowWhatAWholeDrawingShows) {
    Screen screen;
    std::mt19937 random(3);
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            screen.plot(x, y, static_cast<std::uint8_t>(random() % 16));
    for (const bool fullscreen : {false, true}) {
        Settings options;
        options.fullscreen = fullscreen;
        options.scale = 1;
        SdlWindow window(options);
        Screen now = screen;
        window.present(now);
        // Rows apart and together, at both edges; then a palette change, which redraws all.
        for (const auto& [first, last] : {std::pair{0, 0}, {7, 9}, {100, 100}, {479, 479}})
            for (int y = first; y <= last; ++y)
                for (int x = 0; x < screen_width; x += 3) now.plot(x, y, (now.at(x, y) + 1) % 16);
        now.plot(320, 240, 15);
        window.present(now);
        int w = 0, h = 0;
        const std::vector<std::uint32_t> after_rows = shown(window.sdl_window(), w, h);
        EXPECT_EQ(w, fullscreen ? 1024 : 640);
        EXPECT_EQ(rgb(after_rows), rgb(drawn_whole(now, w, h, now.palette())))
            << (fullscreen ? "fullscreen" : "window");
        now.set_palette(3, {63, 0, 63});
        window.present(now);
        EXPECT_EQ(rgb(shown(window.sdl_window(), w, h)), rgb(drawn_whole(now, w, h, now.palette())))
            << (fullscreen ? "fullscreen" : "window") << " after a palette change";
        // Paused: the same picture dimmed, PAUSED in white, the screen itself untouched.
        window.show_paused(true);
        const std::vector<std::uint32_t> paused = rgb(shown(window.sdl_window(), w, h));
        const std::vector<std::uint32_t> dim = rgb(drawn_whole(now, w, h, dimmed(now.palette())));
        const Box box = fit_picture(w, h, false).box;
        int white = 0, differ = 0;
        for (std::size_t i = 0; i < paused.size(); ++i) {
            white += paused[i] == 0xFFFFFFu;
            differ += paused[i] != dim[i] && paused[i] != 0xFFFFFFu;
        }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(white, box.w * box.h / 200);
        window.show_paused(false);
        EXPECT_EQ(rgb(shown(window.sdl_window(), w, h)),
                  rgb(drawn_whole(now, w, h, now.palette())));
    }
}

// A notice: a dark band over the picture's foot with white text, the rest of the picture as
// it was, paused or not; gone, the picture is whole again.
TEST_F(SdlWindowTest, ANoticeCoversOnlyTheFootOfThePictureUntilItGoes) {
    Screen screen;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) screen.plot(x, y, std::uint8_t(1 + (x + y) % 15));
    for (const bool fullscreen : {false, true}) {
        Settings options;
        options.fullscreen = fullscreen;
        SdlWindow window(options);
        window.present(screen);
        window.show_notice("the race is not recorded: cannot open records.tsv");
        int w = 0, h = 0;
        const std::vector<std::uint32_t> noticed = rgb(shown(window.sdl_window(), w, h));
        const std::vector<std::uint32_t> whole = rgb(drawn_whole(screen, w, h, screen.palette()));
        const Box band = notice_label(fit_picture(w, h, false).box, "x").band;
        int white = 0, wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * w + x;
                const bool in_band =
                    x >= band.x && x < band.x + band.w && y >= band.y && y < band.y + band.h;
                if (!in_band)
                    wrong += noticed[i] != whole[i];
                else if (noticed[i] == 0xFFFFFFu)
                    ++white;
                else
                    wrong += noticed[i] != 0;
            }
        const char* where = fullscreen ? "fullscreen" : "window";
        EXPECT_EQ(wrong, 0) << where;
        EXPECT_GT(white, band.w * band.h / 50) << where;
        // A present that changes a row above keeps the notice as it was.
        Screen changed = screen;
        changed.plot(0, 0, 0);
        window.present(changed);
        const std::vector<std::uint32_t> after = rgb(shown(window.sdl_window(), w, h));
        for (int y = band.y; y < band.y + band.h; ++y)
            ASSERT_TRUE(std::equal(&after[y * w + band.x], &after[y * w + band.x + band.w],
                                   &noticed[y * w + band.x]))
                << where << ": the notice changed at row " << y;
        window.show_notice({});
        EXPECT_EQ(rgb(shown(window.sdl_window(), w, h)),
                  rgb(drawn_whole(changed, w, h, changed.palette())))
            << where;
    }
}

// Words go whole onto at most three lines; a word longer than a line is cut, and what does
// not fit ends in "...".
TEST(NoticeLabel, TextBreaksBetweenWordsOverAtMostThreeLines) {
    const Box picture{0, 0, 640, 480};
    const auto lines = [&](std::string_view text) {
        const NoticeLabel label = notice_label(picture, text);
        return label.band.h / 16; // a line of 16 pixels, and half a line of margin
    };
    EXPECT_EQ(lines("short"), 1);
    EXPECT_EQ(lines(std::string(78, 'a')), 1);
    EXPECT_EQ(lines(std::string(78, 'a') + " b"), 2);
    EXPECT_EQ(lines(std::string(200, 'a')), 1); // cut, not broken
    std::string many;
    for (int i = 0; i < 100; ++i) many += "word ";
    EXPECT_EQ(lines(many), 3);
    const NoticeLabel label = notice_label(picture, many);
    EXPECT_EQ(label.band.y + label.band.h, picture.h);
    for (const Box& b : label.ink) {
        EXPECT_GE(b.y, label.band.y);
        EXPECT_LE(b.x + b.w, picture.w - 8);
    }
    // At twice the size, glyph pixels twice as large and the same lines.
    const NoticeLabel big = notice_label({0, 0, 1280, 960}, many);
    EXPECT_EQ(big.band.h, 2 * label.band.h);
    EXPECT_EQ(big.ink.size(), label.ink.size());
}

} // namespace
} // namespace rr
