#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "hosts/input/host_keys.hpp"

namespace rr {
namespace {

TEST(HostKeys, TheTableAsThePlayerReadsIt) {
    EXPECT_EQ(host_keys_text(true), "  Alt+Enter, F11    fullscreen or back to the window\n"
                                    "  Pause, Alt+P      pause, or go on\n"
                                    "  Alt+M             sound off or on\n"
                                    "  F12               save the picture as a PNG screenshot\n");
    EXPECT_EQ(host_keys_text(false).find("F12"), std::string::npos);
    EXPECT_EQ(keys_changing("fullscreen", true), "Alt+Enter or F11");
    EXPECT_EQ(keys_changing("mute", true), "Alt+M");
    EXPECT_EQ(keys_changing("volume", true), "");
    EXPECT_EQ(keys_changing("", true), "");
}

// A key added to the table is complete: its action has a job, which --help tells, and its
// name is the one the table answers to.
TEST(HostKeys, EveryKeyHasAJobAndAnswersToItsName) {
    for (const HostKey& k : host_keys()) {
        const auto jobs = host_jobs();
        EXPECT_TRUE(std::any_of(jobs.begin(), jobs.end(), [&](const HostJob& j) {
            return j.action == k.action;
        })) << k.name;
        EXPECT_EQ(host_action(k.key, {.alt = k.alt}, true), k.action) << k.name;
        EXPECT_EQ(host_action(k.key, {.alt = k.alt}, false),
                  k.desktop_only ? HostAction::none : k.action)
            << k.name;
        EXPECT_EQ(k.name.starts_with("Alt+"), k.alt) << k.name;
        EXPECT_NE(host_keys_text(true).find(k.name), std::string::npos) << k.name;
    }
}

// The player's documents name every one of the host's keys.
TEST(HostKeys, TheDocumentsNameEveryKey) {
    for (const char* document : {"data/roadrumbler.6", "README.md", "data/windows/README.txt"}) {
        std::ifstream in(std::string(SOURCE_DIR) + "/" + document);
        ASSERT_TRUE(in) << document;
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        for (const HostKey& key : host_keys())
            EXPECT_NE(text.find(key.name), std::string::npos) << document << ": " << key.name;
    }
}

} // namespace
} // namespace rr
