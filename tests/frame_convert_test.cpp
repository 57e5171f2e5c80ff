#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "hosts/picture/frame_convert.hpp"

namespace rr {
namespace {

using Convert = void (*)(const std::uint8_t*, const Palette&, std::uint32_t*, int);

struct Path {
    const char* name;
    Convert convert;
};

// Both paths where the processor has SSSE3, and the one convert_frame chooses.
std::vector<Path> paths() {
    std::vector<Path> all{{"portable", convert_frame_portable}, {"chosen", convert_frame}};
#if defined(__x86_64__)
    // Calling this path on a processor without SSSE3 would stop the tests with an illegal
    // instruction.
    if (has_ssse3()) all.push_back({"ssse3", convert_frame_ssse3});
#endif
    return all;
}

constexpr int frame_pixels = screen_width * screen_height;

std::uint32_t widened(const Rgb6& c) {
    // The top two bits are repeated at the bottom, so that 0 stays 0 and 63 reaches the full 255.
    // For example, 21 gives 84 + 1 = 85, or 0x55, and 32 gives 128 + 2 = 130, or 0x82.
    const auto eight = [](std::uint32_t v) { return (v << 2) | (v >> 4); };
    return 0xFF000000u | eight(c.r) << 16 | eight(c.g) << 8 | eight(c.b);
}

// No two entries alike and no channel equal to another within an entry, so that a swapped
// entry or channel shows.
Palette distinct_palette() {
    Palette palette;
    for (int i = 0; i < 16; ++i)
        palette[i] = {std::uint8_t(63 - i), std::uint8_t(i * 4 + 1),
                      std::uint8_t((i * 23 + 5) % 64)};
    return palette;
}

TEST(FrameConvert, WidensSixBitChannelsToTheFullRangeInArgbOrder) {
    Palette palette{};
    palette[1] = {21, 21, 21};
    palette[2] = {42, 42, 42};
    palette[3] = {63, 63, 63};
    palette[4] = {63, 21, 0};
    palette[5] = {1, 32, 62};
    std::vector<std::uint8_t> attributes(frame_pixels);
    for (int i = 0; i < 6; ++i) attributes[i] = std::uint8_t(i);
    // The last entry, {1, 32, 62}, tells all three channels apart: they widen to 0x04, 0x82 and
    // 0xFB.
    const std::uint32_t expected[] = {0xFF000000, 0xFF555555, 0xFFAAAAAA,
                                      0xFFFFFFFF, 0xFFFF5500, 0xFF0482FB};
    for (const Path& path : paths()) {
        std::vector<std::uint32_t> out(frame_pixels);
        path.convert(attributes.data(), palette, out.data(), screen_width);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(out[i], expected[i]) << path.name << " attribute " << i;
    }
}

// The canvas wants the channels as bytes in memory, red first, whatever the machine's order.
TEST(FrameConvert, PaletteTablesHoldTheSameColoursInTheirByteOrders) {
    const Palette palette = distinct_palette();
    const auto argb = argb_palette(palette);
    const auto rgba = rgba_bytes_palette(palette);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(argb[i], widened(palette[i])) << "attribute " << i;
        std::uint8_t bytes[4];
        std::memcpy(bytes, &rgba[i], sizeof bytes);
        const std::uint8_t expected[4] = {std::uint8_t(argb[i] >> 16), std::uint8_t(argb[i] >> 8),
                                          std::uint8_t(argb[i]), 255};
        EXPECT_EQ(0, std::memcmp(bytes, expected, sizeof bytes)) << "attribute " << i;
    }
}

// Every byte value at every place in a 16-pixel step; only the low four bits choose.
TEST(FrameConvert, EveryAttributeTakesItsPaletteEntry) {
    const Palette palette = distinct_palette();
    std::vector<std::uint8_t> attributes(frame_pixels);
    // With i * 7 alone, a given place in the 16-pixel step would see only 16 byte values, because
    // moving on by 16 pixels adds 112, a multiple of 16. The term i / 4096 shifts the pattern by
    // one for each further 4096 pixels, so sixteen such runs bring all 256 values to each place.
    for (int i = 0; i < frame_pixels; ++i) attributes[i] = std::uint8_t(i * 7 + i / 4096);
    for (const Path& path : paths()) {
        std::vector<std::uint32_t> out(frame_pixels);
        path.convert(attributes.data(), palette, out.data(), screen_width);
        for (int i = 0; i < frame_pixels; ++i)
            ASSERT_EQ(out[i], widened(palette[attributes[i] & 15]))
                << path.name << " at " << i << ", attribute " << int(attributes[i]);
    }
}

// Rows an odd number of pixels apart, so the fast path's stores are unaligned, and the gaps
// between them untouched.
TEST(FrameConvert, WritesRowsAtThePitchAndLeavesTheGapsAlone) {
    // The pitch counts pixels, not bytes.
    constexpr int pitch = screen_width + 3;
    // No converted pixel can equal this value, since their top byte is 0xFF, so any write into a
    // gap shows.
    constexpr std::uint32_t gap = 0x12345678;
    const Palette palette = distinct_palette();
    std::mt19937 random(7);
    std::vector<std::uint8_t> attributes(frame_pixels);
    for (auto& a : attributes) a = std::uint8_t(random() & 15);
    for (const Path& path : paths()) {
        std::vector<std::uint32_t> out(std::size_t(pitch) * screen_height, gap);
        path.convert(attributes.data(), palette, out.data(), pitch);
        for (int y = 0; y < screen_height; ++y) {
            for (int x = 0; x < screen_width; ++x)
                ASSERT_EQ(out[y * pitch + x], widened(palette[attributes[y * screen_width + x]]))
                    << path.name << " at " << x << "," << y;
            for (int x = screen_width; x < pitch; ++x)
                ASSERT_EQ(out[y * pitch + x], gap) << path.name << " gap at " << x << "," << y;
        }
    }
}

#if defined(__x86_64__)
TEST(FrameConvert, FastPathAgreesWithThePortableOneOnARandomFrame) {
    if (!has_ssse3()) GTEST_SKIP() << "no SSSE3 on this processor";
    // The fixed seed gives the same frame on each run, so a failure can be repeated.
    std::mt19937 random(2024);
    Palette palette;
    for (Rgb6& c : palette)
        c = {std::uint8_t(random() % 64), std::uint8_t(random() % 64), std::uint8_t(random() % 64)};
    std::vector<std::uint8_t> attributes(frame_pixels);
    // Whole bytes are kept here, so both paths must also agree on ignoring the high four bits.
    for (auto& a : attributes) a = std::uint8_t(random());
    std::vector<std::uint32_t> portable(frame_pixels), fast(frame_pixels);
    convert_frame_portable(attributes.data(), palette, portable.data(), screen_width);
    convert_frame_ssse3(attributes.data(), palette, fast.data(), screen_width);
    for (int i = 0; i < frame_pixels; ++i)
        ASSERT_EQ(fast[i], portable[i]) << "pixel " << i << ", attribute " << int(attributes[i]);
}
#endif

} // namespace
} // namespace rr
