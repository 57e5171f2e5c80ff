#pragma once

#include "replays/replay.hpp"

namespace rr::board_test {

// A race won at full speed by the autopilot on the headless host, recorded through a host
// whose clocks lie: a steady clock running at `steady_rate` of the frames' pace, and a time
// of day that stands still when `freeze_day` is set. The race reproduces; only the clocks
// tell it from an honest one.
Replay clock_replay(double steady_rate, bool freeze_day);

} // namespace rr::board_test
