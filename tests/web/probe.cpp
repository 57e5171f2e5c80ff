// Prints what must come out the same from the native and the browser toolchains: formatted
// numbers and random draws. With "bench", times drawing the title screen whole instead.
#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_game.hpp"
#include "machine/random.hpp"
#include "machine/text.hpp"
#include "screens/screens.hpp"

namespace {

void print_formats() {
    struct Case {
        const char* format;
        std::vector<float> numbers;
    };
    const Case cases[] = {
        {"###:##.## ", {0, 0}},    {"###:##.## ", {2, 59.996f}},
        {"###:##.## ", {1000, 5}}, {"#.##", {0.125f}},
        {"###", {-2.5f}},          {"##.##", {-0.001f}},
        {"#", {FLT_MAX}},          {"#.####", {-FLT_MAX}},
        {"#.#####", {FLT_MIN}},    {"##########", {123456789.0f}},
        {"#.########", {0.1f}},    {"###.#", {1e-7f}},
    };
    for (const Case& c : cases)
        std::printf("[%s]\n", rr::format_numbers(c.format, c.numbers).c_str());
}

void print_random() {
    for (const double seed : {0.0, 43200.0, 86399.99, -1.5, 1e300}) {
        rr::Random random;
        random.seed(seed);
        std::printf("%.17g:", seed);
        for (int i = 0; i < 4; ++i) std::printf(" %.9g", random.unit());
        std::printf("\n");
    }
}

// The median of nine runs of 20 drawings, in microseconds per drawing.
void bench_title() {
    rr::bench::BenchGame b;
    std::vector<double> runs;
    for (int run = 0; run < 9; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 20; ++i) rr::bench::draw_until_first_frame(b, rr::show_title_screen);
        runs.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count() /
            20);
    }
    std::sort(runs.begin(), runs.end());
    std::printf("title screen: %.1f us\n", runs[runs.size() / 2]);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "bench") == 0) {
        bench_title();
        return 0;
    }
    print_formats();
    print_random();
    return 0;
}
