#include "web/page_replays.hpp"

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "records/records_table.hpp"
#include "replays/replay_check.hpp"
#include "replays/replay_file.hpp"
#include "web/page_records.hpp"

// The page's side, in page_replays.js.
extern "C" {
int rr_replays_link();
void rr_replays_link_copy(std::uint8_t* out, int size);
void rr_replays_link_done();
void rr_replays_say(const char* text, int trouble);
int rr_replays_keep(const char* name, const std::uint8_t* bytes, int size, const char* best,
                    int bound);
void rr_replays_drop(const char* name);
void rr_replays_buttons(const char* names);
}

namespace {

// Characters of replays kept at most in the page's storage: some 180 races won of a minute.
constexpr int replays_bound = 1 << 20;

// Why the page's link does not verify, or nothing when it does.
std::optional<std::string> link_trouble(int size, std::optional<rr::Replay>& replay) {
    if (size == -2) return "damaged replay: not base64url";
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    rr_replays_link_copy(bytes.data(), size);
    rr::ReplayCheck check;
    try {
        replay = rr::decode_replay(bytes);
        check = rr::check_replay(*replay);
    } catch (const rr::ReplayError& e) {
        return size == 0 ? "it is empty" : e.what();
    }
    if (check.reproduces) return std::nullopt;
    std::string trouble = "its race (" + rr::claimed_text(*replay) + ") does not reproduce";
    if (check.differs_at >= 0)
        return trouble + ": it differs from frame " + std::to_string(check.differs_at);
    return trouble + ": it gives " +
           rr::outcome_text(check.outcome, check.minutes, check.hundredths, check.speed,
                            check.hits);
}

// The page's replay of `size` bytes when it verifies; otherwise the page is told why not.
// Out of line from watch_page_link, which waits for frames, so that Asyncify leaves it be.
[[gnu::noinline]] std::optional<rr::Replay> checked_link(int size) {
    std::optional<rr::Replay> replay;
    if (const auto trouble = link_trouble(size, replay)) {
        rr_replays_say(("This link does not verify: " + *trouble + ". Here is the game.").c_str(),
                       1);
        return std::nullopt;
    }
    return replay;
}

std::string verified_text(const rr::Replay& replay) {
    if (replay.outcome != rr::ReplayOutcome::won)
        return replay.outcome == rr::ReplayOutcome::lost ? "verified: lost" : "verified: abandoned";
    rr::Record record;
    record.minutes = replay.minutes;
    record.hundredths = replay.hundredths;
    return "verified: " + rr::time_text(record);
}

// "20261224-193005-won.replay" from the record's date, as the desktop names its replays.
std::string replay_name(const rr::Record& record) {
    std::string stamp;
    for (char c : record.date)
        if (c != '-' && c != ':') stamp += c == ' ' ? '-' : c;
    return stamp + "-won.replay";
}

// Keeps the replay under `name`, making room by dropping the oldest replays but those of
// `best`; gives why it was not kept, or nothing.
const char* store_replay(const std::string& name, const rr::Replay& replay,
                         const std::vector<rr::Record>& best) {
    const std::vector<std::uint8_t> bytes = rr::encode_replay(replay);
    std::string names;
    for (const rr::Record& r : best) names += r.replay + "\n";
    switch (rr_replays_keep(name.c_str(), bytes.data(), static_cast<int>(bytes.size()),
                            names.c_str(), replays_bound)) {
    case 0:
        return nullptr;
    case 1:
        return "the browser's storage for this page is full";
    default:
        return "the browser keeps nothing for this page";
    }
}

// Says under the table what became of the replay of the race won in `record`, or nothing
// when `failure` is none.
void say_replay_trouble(const rr::Record& record, const char* what, const char* failure) {
    char line[192] = "";
    if (failure)
        std::snprintf(line, sizeof line, "The replay of the race won in %s %s: %s.",
                      rr::time_text(record).c_str(), what, failure);
    rr_replays_say(line, 2);
}

} // namespace

namespace rr {

void watch_page_link(Host& host) {
    const int size = rr_replays_link();
    if (size == -1) return;
    const std::optional<Replay> replay = checked_link(size);
    if (!replay) {
        rr_replays_link_done();
        return;
    }
    rr_replays_say((verified_text(*replay) + " \u00b7 Esc ends the replay").c_str(), 0);
    watch_replay(*replay, host);
    rr_replays_say("", 0);
    rr_replays_link_done();
}

void PageKeeper::keep(const Replay& replay, const std::optional<Record>& record) {
    won_.reset();
    if (!record) return;
    Record named = *record;
    named.replay = replay_name(named);
    // The replays of the best five are never dropped for room.
    const char* failure = store_replay(named.replay, replay, best_page_records());
    if (failure) named.replay.clear();
    if (!keep_page_record(named)) {
        // The record's own line tells the race is not kept, and its replay goes with it.
        if (!failure) rr_replays_drop(named.replay.c_str());
        failure = nullptr;
    } else if (!failure) {
        won_ = named;
    }
    say_replay_trouble(named, "was not kept", failure);
}

void PageKeeper::lengthen(const Replay& replay) {
    if (!won_) return;
    const Record record = *std::exchange(won_, std::nullopt);
    say_replay_trouble(record, "keeps no win screen",
                       store_replay(record.replay, replay, best_page_records()));
}

void show_replay_buttons(const std::vector<Record>& best) {
    std::string names;
    for (const Record& record : best) names += record.replay + "\n";
    rr_replays_buttons(names.c_str());
}

} // namespace rr
