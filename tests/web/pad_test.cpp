#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hosts/web/web_pad.hpp"

namespace rr {
namespace {

struct Seen {
    KeyCode key;
    bool repeats, down;
    friend bool operator==(const Seen&, const Seen&) = default;
};

std::vector<Seen> changes(std::uint32_t was, std::uint32_t now) {
    std::vector<Seen> seen;
    web_pad_changes(was, now, [&](const WebPadChange& c) {
        seen.push_back({c.button->key, c.button->repeats, c.down});
    });
    return seen;
}

constexpr std::uint32_t bit(int i) {
    return 1u << i;
}

// The standard layout's buttons as the desktop's pad gives them, and only those.
TEST(WebPad, StandardButtonsGiveTheDesktopsKeys) {
    struct Case {
        const char* name;
        std::uint32_t was, now;
        std::vector<Seen> expected;
    };
    const std::vector<Case> cases = {
        {"D-pad up", 0, bit(12), {{key_up, true, true}}},
        {"D-pad down", 0, bit(13), {{key_down, true, true}}},
        {"D-pad left", 0, bit(14), {{key_left, true, true}}},
        {"D-pad right, let go", bit(15), 0, {{key_right, true, false}}},
        {"A", 0, bit(0), {{key_enter, false, true}}},
        {"Start", 0, bit(9), {{key_enter, false, true}}},
        {"B", 0, bit(1), {{key_esc, false, true}}},
        {"Back", 0, bit(8), {{key_esc, false, true}}},
        {"X, Y, the shoulders, the sticks' buttons, Home",
         0,
         bit(2) | bit(3) | bit(4) | bit(5) | bit(6) | bit(7) | bit(10) | bit(11) | bit(16),
         {}},
        {"held, unchanged", bit(12) | bit(0), bit(12) | bit(0), {}},
        {"left let go as right goes down: the release first",
         bit(14),
         bit(15),
         {{key_left, true, false}, {key_right, true, true}}},
    };
    for (const Case& c : cases) EXPECT_EQ(changes(c.was, c.now), c.expected) << c.name;
}

} // namespace
} // namespace rr
