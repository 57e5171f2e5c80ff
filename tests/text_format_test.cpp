/*
 * Pins down how format_numbers fills the # fields of a format: rounding, right alignment, the %
 * before a number too wide for its field, and the exception when numbers and fields differ in
 * count.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "machine/illegal.hpp"
#include "machine/text.hpp"

namespace rr {
namespace {

constexpr std::string_view race_clock = "###:##.## ";

TEST(FormatNumbers, RoundsAlignsAndOverflows) {
    struct Case {
        std::string_view format;
        std::vector<float> numbers;
        std::string_view expected;
    };
    // 59.996 rounds to 60.00, which fills ##.## exactly, while 100.00 needs six characters where
    // there are five and gets the %. 0.125 and 2.5 are exact in binary, so those rows test true
    // halves.
    const Case cases[] = {
        {race_clock, {0, 0}, "  0: 0.00 "},
        {race_clock, {0, 0.5f}, "  0: 0.50 "},
        {race_clock, {1, 5.5f}, "  1: 5.50 "},
        {race_clock, {2, 59.996f}, "  2:60.00 "}, // rounds up into a field that still fits
        {race_clock, {0, 100}, "  0:%100.00 "},
        {race_clock, {1000, 5}, "%1000: 5.00 "},
        {"#.##", {0.125f}, "0.13"}, // halves away from zero
        {"###", {2.5f}, "  3"},
        {"###", {-2.5f}, " -3"},
        {"##.##", {-0.5f}, "-0.50"},
        {"##", {-10}, "%-10"}, // the minus sign takes a column
        {"##.##", {-0.001f}, " 0.00"},
        {"t=# s", {7}, "t=7 s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_numbers(c.format, c.numbers), c.expected) << c.format;
}

TEST(FormatNumbers, NumbersMustMatchFields) {
    // The clock format has two fields, so none, one and three numbers must all fail.
    const std::vector<std::vector<float>> wrong = {{}, {1}, {1, 2, 3}};
    for (const auto& numbers : wrong)
        EXPECT_THROW(format_numbers(race_clock, numbers), IllegalFunctionCall) << numbers.size();
    EXPECT_THROW(format_numbers("no fields", std::vector<float>{1}), IllegalFunctionCall);
}

} // namespace
} // namespace rr
