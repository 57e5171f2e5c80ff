#include <cstddef>
#include <cstdint>
#include <span>

#include "replays/replay_check.hpp"
#include "replays/replay_file.hpp"

// libFuzzer's entry for the replay reader: any bytes are a replay or a ReplayError, never a
// crash or a hang. What reads as a replay is run again too, when it is short enough for the
// fuzzer to keep its pace: a tampered stream must end in an outcome or a difference.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const rr::Replay replay = rr::decode_replay(std::span(data, size));
        if (replay.stream.frames <= 20'000) rr::check_replay(replay);
    } catch (const rr::ReplayError&) {
    }
    return 0;
}
