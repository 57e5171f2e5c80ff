#pragma once

#include <vector>

#include "machine/host.hpp"
#include "records/record.hpp"
#include "replays/race_recorder.hpp"

namespace rr {

// The races won in the page kept as replays in its local storage, one key each, within a
// bound on their total size; Watch and Share beside the best five; and a page opened with a
// replay in its fragment (#replay=, base64url) verified, then played.

// When the page was opened with a replay: verifies it on a machine of its own, and plays it
// on `host` with the verified time beside the picture, until its end or Esc; or says that
// the link does not verify. The fragment is dropped after, and the game follows.
void watch_page_link(Host& host);

// Keeps a race won in the page's records at once, named for the replay that its recording
// gives once the win screen is left.
void keep_page_win(const WonRace& race);

// What the page does with each race recorded: the replay of the race won last is kept under
// the name its record gives; one that cannot be kept is said under the table.
RaceRecorder::Keep page_replay_keeper();

// Watch and Share beside the rows of `best`, the records shown, that have a replay kept.
void show_replay_buttons(const std::vector<Record>& best);

} // namespace rr
