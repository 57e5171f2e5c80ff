#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "hosts/picture/picture_fit.hpp"
#include "hosts/picture/picture_scaler.hpp"

namespace rr {
namespace {

TEST(PictureFit, FillsTheLargest4By3RectangleOrTakesWholeFactors) {
    const struct {
        int w, h;
        bool integer_scale;
        Box box;
        int factor;
    } cases[] = {
        {1366, 768, false, {171, 0, 1024, 768}, 2},
        {1100, 900, false, {0, 37, 1100, 825}, 2},
        {1920, 1080, false, {240, 0, 1440, 1080}, 3},
        {1280, 960, false, {0, 0, 1280, 960}, 2}, // a whole factor already: nothing to filter
        {640, 480, false, {0, 0, 640, 480}, 1},
        {2560, 1440, false, {320, 0, 1920, 1440}, 3},
        {1366, 768, true, {363, 144, 640, 480}, 1},
        {1100, 900, true, {230, 210, 640, 480}, 1},
        {1920, 1080, true, {320, 60, 1280, 960}, 2},
        {1501, 1001, true, {110, 20, 1280, 960}, 2},
        {390, 600, true, {0, 154, 389, 292}, 1}, // smaller than the picture: filled, not cropped
        {1170, 877, false, {0, 0, 1169, 877}, 2},
        {320, 240, false, {0, 0, 320, 240}, 1},
    };
    for (const auto& c : cases) {
        const PictureFit fit = fit_picture(c.w, c.h, c.integer_scale);
        EXPECT_EQ(fit.box, c.box) << c.w << "x" << c.h << (c.integer_scale ? " whole" : "");
        EXPECT_EQ(fit.factor, c.factor) << c.w << "x" << c.h;
    }
    EXPECT_EQ(whole_scale(1100, 900), 1);
    EXPECT_EQ(whole_scale(1300, 999), 2);
    EXPECT_EQ(whole_scale(600, 400), 1);
}

// A random picture with a random palette.
struct Picture {
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(screen_width * screen_height);
    std::array<std::uint32_t, 16> argb{};
    Picture() {
        // A fixed seed gives the same picture on each run, so a failure can be repeated.
        std::mt19937 random(7);
        // Whole random bytes, not just 0 to 15: only the low four bits choose the colour, and the
        // scaler has to ignore the rest as at() does.
        for (auto& p : pixels) p = static_cast<std::uint8_t>(random());
        for (auto& c : argb) c = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    std::uint32_t at(int x, int y) const { return argb[pixels[y * screen_width + x] & 15]; }
};

int channel(std::uint32_t c, int shift) {
    return static_cast<int>((c >> shift) & 255);
}

// What the GPU does: the picture enlarged by the whole factor, nearest-neighbour, then each
// output pixel sampled at its centre between the four nearest enlarged pixels.
std::uint32_t reference(const Picture& p, const PictureFit& fit, int ox, int oy) {
    const int k = fit.factor, big_w = screen_width * k, big_h = screen_height * k;
    const auto sample = [](int out, int size, int big) {
        // Maps an output pixel's centre to a position among the enlarged pixels. With 1024 columns
        // out of 1280, column 0 gives 0.5 * 1.25 - 0.5 = 0.125, an eighth of the way from pixel 0
        // to pixel 1. When the sizes are equal it gives the column itself, so nothing is blended.
        return std::clamp((out + 0.5) * big / size - 0.5, 0.0, big - 1.0);
    };
    const double sx = sample(ox, fit.box.w, big_w), sy = sample(oy, fit.box.h, big_h);
    // The clamp keeps positions from going negative, so the cast rounds down and the fractions
    // stay in [0, 1).
    const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
    const int x1 = std::min(x0 + 1, big_w - 1), y1 = std::min(y0 + 1, big_h - 1);
    const double fx = sx - x0, fy = sy - y0;
    std::uint32_t out = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
        // Dividing by k finds the source pixel: at factor 2, enlarged columns 0 and 1 both show
        // source column 0, so colours mix only across a source pixel's border.
        const auto big = [&](int x, int y) { return channel(p.at(x / k, y / k), shift); };
        const double top = big(x0, y0) * (1 - fx) + big(x1, y0) * fx;
        const double bottom = big(x0, y1) * (1 - fx) + big(x1, y1) * fx;
        out |= static_cast<std::uint32_t>(std::lround(top * (1 - fy) + bottom * fy)) << shift;
    }
    return out;
}

TEST(PictureScaler, DrawsWhatEnlargingAndFilteringDownGivesWithBlackMarginsLeftAlone) {
    const Picture p;
    for (const auto& [w, h, integer_scale] : {std::tuple{1366, 768, false},
                                              {1100, 900, false},
                                              {1920, 1080, false},
                                              {1366, 768, true},
                                              {1280, 960, false}}) {
        PictureScaler scaler(w, h, integer_scale);
        const PictureFit fit = fit_picture(w, h, integer_scale);
        // The filler value stands out in the margins: any pixel written outside the box no longer
        // matches it.
        std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h, 0x12345678u);
        // Source rows are given first to last inclusive, while the output rows returned end one
        // past the last.
        const auto rows = scaler.draw(p.pixels.data(), p.argb, out.data(), w, 0, screen_height - 1);
        EXPECT_EQ(rows.first, fit.box.y);
        EXPECT_EQ(rows.end, fit.box.y + fit.box.h);
        int worst = 0, exact = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t got = out[static_cast<std::size_t>(y) * w + x];
                const bool inside = x >= fit.box.x && x < fit.box.x + fit.box.w && y >= fit.box.y &&
                                    y < fit.box.y + fit.box.h;
                if (!inside) {
                    ASSERT_EQ(got, 0x12345678u) << "margin " << x << "," << y;
                    continue;
                }
                const std::uint32_t want = reference(p, fit, x - fit.box.x, y - fit.box.y);
                for (int shift : {0, 8, 16})
                    worst = std::max(worst, std::abs(channel(got, shift) - channel(want, shift)));
                // Whole words are compared here, alpha included, whereas the worst error looks at
                // the three colour channels.
                exact += got == want;
            }
        // Weights in 256ths: a step of rounding at most.
        EXPECT_LE(worst, 2) << w << "x" << h;
        // At a whole factor each output pixel falls on one enlarged pixel, so no rounding is
        // excused. This takes in 1280x960, where the fit is whole without being asked for.
        if (integer_scale || fit.box.w % screen_width == 0) {
            EXPECT_EQ(exact, fit.box.w * fit.box.h) << w << "x" << h;
        }
    }
}

TEST(PictureScaler, RedrawsOnlyTheRowsAChangeReaches) {
    Picture p;
    for (const auto& [w, h, integer_scale] :
         {std::tuple{1366, 768, false}, {1100, 900, false}, {1280, 960, true}}) {
        PictureScaler scaler(w, h, integer_scale);
        std::vector<std::uint32_t> whole(static_cast<std::size_t>(w) * h);
        scaler.draw(p.pixels.data(), p.argb, whole.data(), w, 0, screen_height - 1);
        Picture changed = p;
        for (int x = 0; x < screen_width; ++x)
            for (int y : {100, 101, 102}) changed.pixels[y * screen_width + x] ^= 5;
        std::vector<std::uint32_t> expected(whole.size());
        scaler.draw(changed.pixels.data(), p.argb, expected.data(), w, 0, screen_height - 1);
        // Drawn over the old full picture, so any row that should have changed but was not redrawn
        // still shows the old colours.
        const auto rows = scaler.draw(changed.pixels.data(), p.argb, whole.data(), w, 100, 102);
        EXPECT_EQ(whole, expected) << w << "x" << h;
        // The rows drawn are those the three rows reach, and no more than a row beyond.
        const PictureFit fit = fit_picture(w, h, integer_scale);
        // At 1366x768 a source row is 1.6 output rows high, so the first row drawn must lie in 158
        // to 160 and the end in 164 to 167.
        const double per_row = fit.box.h / double(screen_height);
        EXPECT_LE(rows.first, fit.box.y + static_cast<int>(std::ceil(100 * per_row)));
        EXPECT_GE(rows.first, fit.box.y + static_cast<int>(99 * per_row));
        EXPECT_GE(rows.end, fit.box.y + static_cast<int>(103 * per_row));
        EXPECT_LE(rows.end, fit.box.y + static_cast<int>(std::ceil(104 * per_row)));
    }
}

// Rows scaled across sixteen columns at a time give the portable way's pixels exactly, at
// enlargements from barely one to a whole factor, and where the blocks do not fit (below 1x),
// in noise and in wide stripes whose attributes carry high bits (most blocks one colour).
TEST(PictureScaler, SixteenColumnsAtATimeGiveThePortablePixels) {
    Picture stripes;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            stripes.pixels[y * screen_width + x] =
                static_cast<std::uint8_t>(0xA0 | (x / 37 + y / 23));
    const Picture noise;
    for (const Picture* p : std::array{&noise, static_cast<const Picture*>(&stripes)})
        for (const auto& [w, h] : {std::pair{981, 736},
                                   {1169, 877},
                                   {1397, 1048},
                                   {643, 482},
                                   {700, 525},
                                   {1920, 1440},
                                   {389, 292},
                                   {1366, 768}}) {
            std::vector<std::uint32_t> fast(static_cast<std::size_t>(w) * h);
            std::vector<std::uint32_t> portable(fast.size());
            PictureScaler(w, h, false).draw(p->pixels.data(), p->argb, fast.data(), w, 0, 479);
            PictureScaler(w, h, false, PictureScaler::Across::portable)
                .draw(p->pixels.data(), p->argb, portable.data(), w, 0, 479);
            EXPECT_EQ(fast, portable) << w << "x" << h << (p == &noise ? " noise" : " stripes");
        }
}

// The page draws its picture a strip of rows at a time, each strip into a buffer of its own.
TEST(PictureScaler, StripsOfRowsDrawnApartMakeTheWholePicture) {
    const Picture p;
    for (const auto& [w, h, strip] : {std::tuple{981, 736, 64}, {1397, 1048, 7}, {389, 292, 1}}) {
        PictureScaler scaler(w, h, false);
        std::vector<std::uint32_t> whole(static_cast<std::size_t>(w) * h);
        const auto all =
            scaler.draw(p.pixels.data(), p.argb, whole.data(), w, 0, screen_height - 1);
        EXPECT_EQ(scaler.reach(0, screen_height - 1).first, all.first);
        EXPECT_EQ(scaler.reach(0, screen_height - 1).end, all.end);
        std::vector<std::uint32_t> rows(static_cast<std::size_t>(w) * strip);
        for (int y = all.first; y < all.end; y += strip) {
            const int end = std::min(all.end, y + strip);
            scaler.draw_rows(p.pixels.data(), p.argb, rows.data(), w, {y, end});
            const auto n = static_cast<std::ptrdiff_t>(w) * (end - y);
            ASSERT_TRUE(std::equal(rows.begin(), rows.begin() + n,
                                   whole.begin() + static_cast<std::ptrdiff_t>(w) * y))
                << w << "x" << h << " rows " << y << ".." << end;
        }
    }
}

TEST(PausedLook, DimmedPaletteAndAWordInsideThePicture) {
    Palette palette{};
    palette[15] = {63, 63, 63};
    palette[4] = {42, 0, 21};
    const Palette dim = dimmed(palette);
    // The expected values fit two fifths rounded down: 42 * 0.4 = 16.8 gives 16.
    EXPECT_EQ(dim[15], (Rgb6{25, 25, 25}));
    EXPECT_EQ(dim[4], (Rgb6{16, 0, 8}));
    // The first picture starts at x = 171, so a label placed from the window's corner instead of
    // the picture's would be off centre.
    for (const Box& picture : {Box{171, 0, 1024, 768}, Box{0, 0, 640, 480}}) {
        const std::vector<Box> label = paused_label(picture);
        ASSERT_FALSE(label.empty());
        // Each bound starts at the opposite side, so that the first box replaces it.
        int left = picture.x + picture.w, right = 0, top = picture.y + picture.h, bottom = 0;
        for (const Box& b : label) {
            left = std::min(left, b.x);
            right = std::max(right, b.x + b.w);
            top = std::min(top, b.y);
            bottom = std::max(bottom, b.y + b.h);
        }
        // Centred, and a good fifth of the picture's width.
        EXPECT_NEAR((left + right) / 2.0, picture.x + picture.w / 2.0, 8) << picture.w;
        EXPECT_NEAR((top + bottom) / 2.0, picture.y + picture.h / 2.0, 8) << picture.w;
        EXPECT_GT(right - left, picture.w / 5) << picture.w;
        EXPECT_LT(right - left, picture.w / 2) << picture.w;
    }
}

} // namespace
} // namespace rr
