#pragma once

#include <vector>

#include <optional>

#include "machine/host.hpp"
#include "records/record.hpp"
#include "replays/race_keeper.hpp"

namespace rr {

// The races won in the page kept as replays in its local storage, one key each, within a
// bound on their total size; Watch and Share beside the best five; and a page opened with a
// replay in its fragment (#replay=, base64url) verified, then played.

// When the page was opened with a replay: verifies it on a machine of its own, and plays it
// on `host` with the verified time beside the picture, until its end or Esc; or says that
// the link does not verify. The fragment is dropped after, and the game follows.
void watch_page_link(Host& host);

// What the page does with each race won: its replay kept under the name its record gives,
// then the record, so that no record names a replay that is not there. A replay that cannot
// be kept is said under the table and the race recorded without one; a record that cannot be
// kept takes its replay back. The races not won leave nothing.
class PageKeeper : public RaceKeeper {
  public:
    void keep(const Replay& replay, const std::optional<Record>& record) override;
    void lengthen(const Replay& replay) override;

  private:
    std::optional<Record>
        won_; // the race won last, kept with its replay, while its win screen runs
};

// Watch and Share beside the rows of `best`, the records shown, that have a replay kept.
void show_replay_buttons(const std::vector<Record>& best);

} // namespace rr
