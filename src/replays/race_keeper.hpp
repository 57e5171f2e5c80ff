#pragma once

#include <optional>

#include "records/record.hpp"
#include "replays/replay.hpp"

namespace rr {

// Where a finished race goes: the records file and the replays folder, the page's storage,
// a records board. Each is one keeper; the session hands every race to each in turn.
class RaceKeeper {
  public:
    virtual ~RaceKeeper() = default;

    // A race has finished. A race won comes the moment it is won, before its win screen is
    // shown: its replay, whole and verifiable, ends there, and `record` is its record, dated
    // now and naming no replay yet. A race lost or abandoned comes once its recording ends,
    // with no record.
    virtual void keep(const Replay& replay, const std::optional<Record>& record) = 0;

    // The race won last, its replay now run on through the win screen and its tune, or as far
    // as it went when the game ended: it takes the place of the replay that keep was given.
    virtual void lengthen(const Replay& replay) = 0;
};

} // namespace rr
