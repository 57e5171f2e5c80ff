#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "screens/flow.hpp"
#include "test_support.hpp"

namespace rr {
namespace {

using test::Rig;

// The address sanitizer's allocator holds freed blocks back in a quarantine, so resident
// memory grows there with every allocation; its leak checker stands in for this test.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_sanitizer = true;
#else
constexpr bool address_sanitizer = false;
#endif

// Resident memory of this process, in bytes.
long resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Runs one screen of the flow with `keys` typed ahead, and checks which screen comes next.
void run_screen(Rig& rig, Next screen, std::initializer_list<KeyCode> keys, Next expected) {
    for (const KeyCode key : keys) rig.m.keys().push(key);
    ASSERT_EQ(rr::run(screen, rig.game), expected);
}

// Title, INSTRUCTIONS, any key, and the title again.
void trip_to_the_instructions(Rig& rig) {
    run_screen(rig, Next::title, {key_down, key_enter}, Next::instructions);
    run_screen(rig, Next::instructions, {KeyCode::ascii('x')}, Next::title);
}

// Title, PLAY, and Esc at the race's first pass.
void abandoned_race(Rig& rig) {
    run_screen(rig, Next::title, {key_enter}, Next::race);
    run_screen(rig, Next::race, {key_esc}, Next::title);
}

TEST(MemoryGrowth, TripsRoundTheMenuAndAbandonedRacesKeepResidentMemoryFlat) {
    if (address_sanitizer) GTEST_SKIP() << "resident memory is the sanitizer's own";
    Rig rig;
    const auto go = [&](int trips, int races) {
        for (int i = 0; i < trips && !testing::Test::HasFatalFailure(); ++i)
            trip_to_the_instructions(rig);
        for (int i = 0; i < races && !testing::Test::HasFatalFailure(); ++i) abandoned_race(rig);
    };
    go(100, 100);
    const long after_the_first_hundred = resident_bytes();
    go(9900, 900);
    EXPECT_LE(resident_bytes() - after_the_first_hundred, 1 << 20);
}

} // namespace
} // namespace rr
