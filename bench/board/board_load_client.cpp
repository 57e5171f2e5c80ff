// The load of bench/board_load.py on one front, over loopback only: requests at a fixed
// rate offered (open loop: each latency counts from the moment its request was due, so a
// slow answer is not hidden by the requests it held back) or as fast as the front answers,
// bounded in count and in time. Prints one line of figures:
//   board_load_client --port P --connections C --seconds S [--rate R] (--board | --uploads FILE
//   [--from N])
// --uploads sends distinct variants of the replay FILE (each claiming another time), so
// that every upload is a new race; --board reads GET /api/board.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "replays/replay_file.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int port = 0;
    int connections = 64;
    double seconds = 5;
    double rate = 0; // requests a second offered; 0: as fast as answered
    std::string uploads;
    long from = 0;
    bool board = false;
};

std::string variant(const rr::Replay& base, long i) {
    rr::Replay r = base;
    r.minutes = static_cast<int>(i / 6000 % 1000);
    r.hundredths = static_cast<int>(i % 6000);
    r.speed = static_cast<int>(i / 6'000'000 % 100);
    const auto bytes = rr::encode_replay(r);
    return {bytes.begin(), bytes.end()};
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc || (i < argc && std::strcmp(argv[i], "--board") == 0); ++i) {
        const std::string a = argv[i];
        if (a == "--board") {
            o.board = true;
            continue;
        }
        const char* v = argv[++i];
        if (a == "--port")
            o.port = std::atoi(v);
        else if (a == "--connections")
            o.connections = std::max(1, std::atoi(v));
        else if (a == "--seconds")
            o.seconds = std::min(60.0, std::atof(v));
        else if (a == "--rate")
            o.rate = std::atof(v);
        else if (a == "--uploads")
            o.uploads = v;
        else if (a == "--from")
            o.from = std::atol(v);
    }
    if (o.port <= 0 || o.board != o.uploads.empty()) {
        std::fputs("usage: board_load_client --port P --connections C --seconds S [--rate R] "
                   "(--board | --uploads FILE [--from N])\n",
                   stderr);
        return 2;
    }
    rr::Replay base;
    if (!o.uploads.empty()) {
        std::ifstream in(o.uploads, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        base = rr::decode_replay(bytes);
    }
    // Bounded in count as in time: at most the rate's worth, or a million.
    const long most = o.rate > 0 ? static_cast<long>(o.rate * o.seconds) + 1 : 1'000'000;
    std::atomic<long> next{0}, errors{0};
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(o.connections));
    const auto start = Clock::now() + std::chrono::milliseconds(100);
    const auto end = start + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(o.seconds));
    std::vector<std::thread> threads;
    for (int t = 0; t < o.connections; ++t)
        threads.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", o.port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(10);
            auto& mine = latencies[static_cast<std::size_t>(t)];
            for (;;) {
                const long k = next++;
                if (k >= most) break;
                auto due = Clock::now();
                if (o.rate > 0) {
                    due =
                        start + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(static_cast<double>(k) / o.rate));
                    if (due >= end) break;
                    std::this_thread::sleep_until(due);
                } else if (due >= end) {
                    break;
                }
                const long i = o.from + k;
                const httplib::Result res =
                    o.board
                        ? client.Get("/api/board")
                        : client.Post(("/api/races?name=Bench-" + std::to_string(i % 1000)).c_str(),
                                      variant(base, i), "application/octet-stream");
                mine.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - due).count());
                if (!res || res->status >= 300) {
                    if (errors++ == 0)
                        std::fprintf(stderr, "board_load_client: %s\n",
                                     res ? (std::to_string(res->status) + " " + res->body).c_str()
                                         : httplib::to_string(res.error()).c_str());
                }
            }
        });
    for (std::thread& t : threads) t.join();
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    const auto at = [&](double q) {
        return all.empty()
                   ? 0.0
                   : all[std::min(all.size() - 1,
                                  static_cast<std::size_t>(q * static_cast<double>(all.size())))];
    };
    std::printf(
        "requests %zu errors %ld seconds %.2f rate %.0f p50_ms %.2f p99_ms %.2f max_ms %.2f\n",
        all.size(), errors.load(), took,
        static_cast<double>(all.size()) / std::min(took, o.seconds + 0.1), at(0.5), at(0.99),
        all.empty() ? 0.0 : all.back());
    return 0;
}
