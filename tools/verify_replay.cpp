// Verifies replay files with no display and no sound: the headless verifier that every
// build of the game (native, sanitizer, wasm under node, other processors) runs over the
// corpus in tests/replays/. For each file it prints one line, the race's outcome and the hash
// of the machine's state at its end:
//   won 0:57.89, speed 10, hits 0, state 0123456789abcdef
// and exits with 0 when every file reproduces, 1 when one does not, 2 when one is not a
// replay or is damaged. With --bench N it verifies each file N times and prints the median
// time of one verification in milliseconds.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "replays/replay_check.hpp"
#include "replays/replay_file.hpp"

namespace {

rr::Replay read(const char* file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw rr::ReplayError(std::string("cannot read: ") + std::strerror(errno));
    std::vector<std::uint8_t> bytes(rr::max_replay_bytes + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return rr::decode_replay(bytes);
}

double median_ms(const rr::Replay& replay, int runs) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        rr::check_replay(replay);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    int runs = 0;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--bench") == 0) {
        runs = std::max(1, std::atoi(argv[2]));
        first = 3;
    }
    if (first >= argc) {
        std::fputs("usage: replay_verifier [--bench N] FILE...\n", stderr);
        return 2;
    }
    int status = 0;
    for (int i = first; i < argc; ++i) {
        try {
            const rr::Replay replay = read(argv[i]);
            const rr::ReplayCheck check = rr::check_replay(replay);
            std::printf("%s, state %016" PRIx64, rr::check_line(replay, check).c_str(),
                        check.final_hash);
            if (runs > 0) std::printf(", %.2f ms", median_ms(replay, runs));
            std::printf("\n");
            if (!check.reproduces) status = std::max(status, 1);
        } catch (const rr::ReplayError& e) {
            std::fprintf(stderr, "%s: %s\n", argv[i], e.what());
            status = 2;
        }
    }
    return status;
}
