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

    // A race has finished and its recording ended: through the win or lose screen until it
    // waits for a key, at Esc, or as far as it went when the game ended. A race won comes with
    // `record`, its record dated when its time was read, naming no replay yet.
    virtual void keep(const Replay& replay, const std::optional<Record>& record) = 0;
};

} // namespace rr
