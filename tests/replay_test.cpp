#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "headless_game.hpp"
#include "recorded_game.hpp"
#include "replays/replay_check.hpp"
#include "replays/replay_file.hpp"

namespace rr {
namespace {

using Driver = std::function<KeyCode(RecordedGame&)>;

// The race's autopilots: drive into the bricks, give up with Esc after `frames` frames of
// dodging, dodge at full speed.
KeyCode seek(RecordedGame& g) {
    return autopilot::seek(g.game.race);
}
Driver esc_after(std::int64_t frames) {
    return [frames, start = std::int64_t{-1}](RecordedGame& g) mutable {
        if (g.game.race.rows_passed <= 1 && start < 0) start = g.host.frame();
        if (g.host.frame() - start >= frames) return start = -1, key_esc;
        return autopilot::dodge(g.game.race);
    };
}
// Up to full speed first, then dodging: a race of about a minute.
KeyCode fast_dodge(RecordedGame& g) {
    if (g.game.race.speed < 10 && g.m.keys().size() == 0) return key_up;
    return autopilot::dodge(g.game.race);
}

std::vector<RecordedGame::Kept> record(int races, const Driver& race,
                                       double time_of_day = 12 * 3600.0, int key_after = 60 * 8) {
    RecordedGame g(time_of_day);
    g.play(races, play_races(race, key_after));
    return std::move(g.kept);
}

TEST(Replay, EveryRaceRecordedRunsAgainToItsOutcomeFromItsFile) {
    struct Case {
        const char* name;
        Driver race;
        ReplayOutcome outcome;
        int key_after = 60 * 8; // frames into the outcome screen
    };
    const Case cases[] = {
        {"dodged to the finish", fast_dodge, ReplayOutcome::won},
        {"driven into the bricks", seek, ReplayOutcome::lost},
        {"given up", esc_after(200), ReplayOutcome::abandoned},
        // The key typed while the screen's sound still plays waits for the screen's key wait,
        // which then takes it at once.
        {"won, a key during the tune", fast_dodge, ReplayOutcome::won, 60},
        {"lost, a key during the silence", seek, ReplayOutcome::lost, 60},
    };
    for (const Case& c : cases) {
        const auto kept = record(2, c.race, 12 * 3600.0, c.key_after);
        ASSERT_EQ(kept.size(), 2u) << c.name;
        for (const auto& [replay, record, at_win] : kept) {
            EXPECT_EQ(replay.outcome, c.outcome) << c.name;
            EXPECT_EQ(record.has_value(), c.outcome == ReplayOutcome::won) << c.name;
            EXPECT_EQ(at_win.has_value(), c.outcome == ReplayOutcome::won) << c.name;
            std::vector<Replay> runs{replay};
            if (record && at_win) {
                EXPECT_EQ(record->minutes, replay.minutes) << c.name;
                EXPECT_EQ(record->hundredths, replay.hundredths) << c.name;
                EXPECT_EQ(record->speed, replay.speed) << c.name;
                EXPECT_EQ(record->hits, replay.hits) << c.name;
                EXPECT_TRUE(record->replay.empty()) << c.name;
                // Kept before the win screen's first frame: the whole replay runs on from it.
                const ReplayStream& cut = at_win->stream;
                const ReplayStream& whole = replay.stream;
                EXPECT_LT(cut.frames, whole.frames) << c.name;
                EXPECT_TRUE(std::equal(cut.steady.begin(), cut.steady.end(), whole.steady.begin()))
                    << c.name;
                EXPECT_TRUE(std::equal(cut.hashes.begin(), cut.hashes.end(), whole.hashes.begin()))
                    << c.name;
                runs.push_back(*at_win);
            }
            for (const Replay& run : runs) {
                const Replay read = decode_replay(encode_replay(run));
                const ReplayCheck check = check_replay(read);
                EXPECT_TRUE(check.reproduces) << c.name << ": " << check_line(read, check);
                EXPECT_EQ(check.final_hash, run.stream.final_hash) << c.name;
                EXPECT_EQ(claimed_text(run), claimed_text(replay)) << c.name;
            }
        }
    }
}

// A race given up just after a hit, and PLAY chosen at once with keys typed after it: the
// next race inherits the tone still sounding and the keys waiting.
TEST(Replay, ARaceInheritsTheToneStillSoundingAndTheKeysWaiting) {
    RecordedGame g;
    bool typed_ahead = false;
    g.play(2, [&](RecordedGame& r) -> KeyCode {
        const bool first = r.kept.empty();
        if (r.screen == Next::race)
            return !first || r.game.race.damage == 0 ? autopilot::seek(r.game.race) : key_esc;
        if (r.screen != Next::title || r.m.keys().size() > 0) return key_none;
        if (first) return key_enter;
        if (typed_ahead) return key_none;
        typed_ahead = true;
        r.m.keys().push(key_enter);
        r.m.keys().push(key_left);
        return key_up;
    });
    ASSERT_EQ(g.kept.size(), 2u);
    const Replay& second = g.kept[1].replay;
    EXPECT_TRUE(second.start.sound_end.has_value());
    EXPECT_EQ(second.start.keys, (std::vector<KeyCode>{key_left, key_up}));
    EXPECT_TRUE(check_replay(decode_replay(encode_replay(second))).reproduces);
}

// The window closed two seconds into the win screen, its tune still playing: the race kept
// at the win is lengthened as far as it went, and both verify.
TEST(Replay, AGameClosedOnTheWinScreenKeepsTheRaceAsFarAsItWent) {
    RecordedGame g;
    const auto drive = play_races(fast_dodge);
    int win_frames = 0;
    g.play(1, [&](RecordedGame& r) {
        if (r.screen == Next::win && ++win_frames == 120) throw QuitRequested{};
        return drive(r);
    });
    ASSERT_EQ(g.kept.size(), 1u);
    const auto& [replay, record, at_win] = g.kept[0];
    ASSERT_TRUE(record && at_win);
    EXPECT_EQ(replay.stream.frames, at_win->stream.frames + 119);
    for (const Replay& run : {replay, *at_win}) {
        const ReplayCheck check = check_replay(decode_replay(encode_replay(run)));
        EXPECT_TRUE(check.reproduces) << check_line(run, check);
        EXPECT_EQ(claimed_text(run), "won " + time_text(*record) + ", speed " +
                                         std::to_string(record->speed) + ", hits " +
                                         std::to_string(record->hits));
    }
}

TEST(Replay, AWonRaceOfAMinuteTakesAtMost4KB) {
    const auto kept = record(1, fast_dodge);
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_EQ(kept[0].replay.outcome, ReplayOutcome::won);
    EXPECT_LT(kept[0].replay.minutes, 2);
    EXPECT_LE(encode_replay(kept[0].replay).size(), 4096u);
}

TEST(Replay, ATamperedStreamOrClaimDoesNotReproduce) {
    const auto kept = record(1, fast_dodge);
    ASSERT_EQ(kept.size(), 1u);
    const Replay& original = kept[0].replay;
    ASSERT_FALSE(original.stream.keys.empty());
    struct Case {
        const char* name;
        std::function<void(Replay&)> tamper;
        bool names_a_frame;
    };
    const Case cases[] = {
        {"a key changed", [](Replay& r) { r.stream.keys[r.stream.keys.size() / 2].key = key_esc; },
         true},
        {"a key left out",
         [](Replay& r) { r.stream.keys.erase(r.stream.keys.begin() + r.stream.keys.size() / 2); },
         true},
        {"the clock a tick on from the middle",
         [](Replay& r) {
             for (auto c = r.stream.tick_changes.begin() + r.stream.tick_changes.size() / 2;
                  c != r.stream.tick_changes.end(); ++c)
                 ++c->tick;
         },
         true},
        {"a hash changed", [](Replay& r) { r.stream.hashes[5] ^= 1; }, true},
        {"the final state", [](Replay& r) { r.stream.final_hash ^= 1; }, true},
        {"frames fewer", [](Replay& r) { r.stream.frames -= 30; }, true},
        {"the random state", [](Replay& r) { r.start.random_state ^= 1; }, true},
        {"a better time", [](Replay& r) { r.hundredths -= 1; }, false},
        {"lost claimed won", [](Replay& r) { r.outcome = ReplayOutcome::lost; }, false},
        {"a hit more", [](Replay& r) { r.hits += 1; }, false},
    };
    for (const Case& c : cases) {
        Replay tampered = original;
        c.tamper(tampered);
        tampered.stream.hashes.resize(
            static_cast<std::size_t>(ReplayStream::hashes_for(tampered.stream.frames)));
        const Replay read = decode_replay(encode_replay(tampered));
        const ReplayCheck check = check_replay(read);
        EXPECT_FALSE(check.reproduces) << c.name;
        EXPECT_EQ(check.differs_at >= 0, c.names_a_frame)
            << c.name << ": " << check_line(read, check);
    }
}

TEST(Replay, BytesThatAreNotAWholeReplayAreRefusedNamingTheProblem) {
    const auto kept = record(1, esc_after(300));
    ASSERT_EQ(kept.size(), 1u);
    const std::vector<std::uint8_t> file = encode_replay(kept[0].replay);
    const auto refusal = [](std::vector<std::uint8_t> bytes) -> std::string {
        try {
            decode_replay(bytes);
        } catch (const ReplayError& e) {
            return e.what();
        }
        return "";
    };
    // Cut short anywhere.
    for (std::size_t n = 0; n < file.size(); ++n)
        ASSERT_EQ(refusal({file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n)}),
                  n < 4 ? "not a replay: no replay header" : "damaged replay: cut short")
            << n;

    std::vector<std::uint8_t> longer = file;
    longer.push_back(0);
    std::vector<std::uint8_t> magic = file;
    magic[0] = 'X';
    std::vector<std::uint8_t> version = file;
    version[4] = 2;
    std::vector<std::uint8_t> huge(max_replay_bytes + 1, 0);
    EXPECT_EQ(refusal(longer), "damaged replay: bytes after its end");
    EXPECT_EQ(refusal(magic), "not a replay: no replay header");
    EXPECT_EQ(refusal(version), "replay of format 2: this game reads 1");
    EXPECT_EQ(refusal(huge), "not a replay: longer than 262144 bytes");

    // Random bytes after a good header never get past the reader, or run and end.
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i) {
        std::vector<std::uint8_t> bytes(file.begin(), file.begin() + 5);
        bytes.resize(5 + random() % 400);
        for (std::size_t j = 5; j < bytes.size(); ++j)
            bytes[j] = static_cast<std::uint8_t>(random());
        try {
            check_replay(decode_replay(bytes));
        } catch (const ReplayError&) {
        }
    }
}

} // namespace
} // namespace rr
