// Writes the hostile races for the board's tests:
//   make_clock_replays FOLDER [COUNT]
// slowed-steady-clock.replay and frozen-time-of-day.replay (races that reproduce, recorded
// through clocks that lie), tampered-outcome.replay (a loss that claims a win), and COUNT
// variants of a won race, variant-N.replay, each claiming another time: well-formed and
// distinct, for streams of uploads.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "clock_replays.hpp"
#include "replays/replay_file.hpp"

namespace {

void write(const std::string& file, const rr::Replay& replay) {
    const auto bytes = rr::encode_replay(replay);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

rr::Replay read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return rr::decode_replay(bytes);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: make_clock_replays FOLDER [COUNT]\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    write(folder + "/slowed-steady-clock.replay", rr::board_test::clock_replay(0.5, false));
    write(folder + "/frozen-time-of-day.replay", rr::board_test::clock_replay(1, true));
    rr::Replay lost = read(ROADRUMBLER_REPLAYS "/lost-seeking-the-bricks.replay");
    lost.outcome = rr::ReplayOutcome::won;
    lost.minutes = 0;
    lost.hundredths = 4000;
    write(folder + "/tampered-outcome.replay", lost);
    rr::Replay won = read(ROADRUMBLER_REPLAYS "/won-in-a-minute.replay");
    const int count = argc == 3 ? std::atoi(argv[2]) : 0;
    for (int i = 0; i < count; ++i) {
        won.minutes = i / 6000;
        won.hundredths = i % 6000;
        write(folder + "/variant-" + std::to_string(i) + ".replay", won);
    }
    return 0;
}
