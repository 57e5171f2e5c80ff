#include <gtest/gtest.h>

#include <array>

#include "hosts/input/pause_policy.hpp"

namespace rr {
namespace {

using S = PauseState;
using C = PauseCause;

constexpr std::array states = {S::running, S::by_player, S::automatic, S::stopping};
constexpr std::array causes = {C::pause_key, C::press, C::focus_lost, C::focus_gained,
                               C::hidden,    C::shown, C::suspend,    C::stopped};

// Each row: a state, then the state after each cause in the order of `causes`, with autopause
// and without.
struct Row {
    S from;
    std::array<S, causes.size()> with_autopause;
    std::array<S, causes.size()> without_autopause;
};

// clang-format off
constexpr Row table[] = {
    //           pause_key     press       focus_lost    focus_gained  hidden        shown         suspend      stopped
    {S::running,
     {S::by_player, S::running, S::automatic, S::running,   S::automatic, S::running,   S::stopping, S::running},
     {S::by_player, S::running, S::running,   S::running,   S::running,   S::running,   S::stopping, S::running}},
    {S::by_player,
     {S::running,   S::running, S::by_player, S::by_player, S::by_player, S::by_player, S::stopping, S::by_player},
     {S::running,   S::running, S::by_player, S::by_player, S::by_player, S::by_player, S::stopping, S::by_player}},
    {S::automatic,
     {S::running,   S::running, S::automatic, S::automatic, S::automatic, S::automatic, S::stopping, S::automatic},
     {S::running,   S::running, S::automatic, S::automatic, S::automatic, S::automatic, S::stopping, S::automatic}},
    {S::stopping,
     {S::stopping,  S::stopping, S::stopping, S::stopping,  S::stopping,  S::stopping,  S::stopping, S::automatic},
     {S::stopping,  S::stopping, S::stopping, S::stopping,  S::stopping,  S::stopping,  S::stopping, S::automatic}},
};
// clang-format on

TEST(PausePolicy, EveryStateMeetsEveryCause) {
    static_assert(std::size(table) == states.size());
    for (std::size_t s = 0; s < states.size(); ++s) {
        const Row& row = table[s];
        ASSERT_EQ(row.from, states[s]);
        for (std::size_t c = 0; c < causes.size(); ++c) {
            EXPECT_EQ(next_pause_state(row.from, causes[c], true), row.with_autopause[c])
                << "state " << s << ", cause " << c << ", autopause";
            EXPECT_EQ(next_pause_state(row.from, causes[c], false), row.without_autopause[c])
                << "state " << s << ", cause " << c << ", no autopause";
        }
    }
}

} // namespace
} // namespace rr
