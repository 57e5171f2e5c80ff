// Writes the races whose clocks lie, for the board's tests of hostile uploads:
//   make_clock_replays FOLDER   (slowed-steady-clock.replay, frozen-time-of-day.replay)
#include <cstdio>
#include <fstream>

#include "clock_replays.hpp"
#include "replays/replay_file.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_clock_replays FOLDER\n", stderr);
        return 2;
    }
    const struct {
        const char* file;
        double steady_rate;
        bool freeze_day;
    } made[] = {{"slowed-steady-clock.replay", 0.5, false}, {"frozen-time-of-day.replay", 1, true}};
    for (const auto& m : made) {
        const auto bytes =
            rr::encode_replay(rr::board_test::clock_replay(m.steady_rate, m.freeze_day));
        std::ofstream(std::string(argv[1]) + "/" + m.file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    return 0;
}
