#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

// A ceiling on one benchmark's median in seconds, or, with a baseline, on the ratio of its
// median to the baseline's median from the same run.
struct Budget {
    const char* what;
    const char* benchmark;
    const char* baseline; // nullptr for a plain time
    double limit;
};

const Budget budgets[] = {
    {"one race pass", "BM_RacePass", nullptr, 20e-6},
    {"title screen, drawn whole", "BM_TitleScreen", nullptr, 2e-3},
    {"win screen, drawn whole", "BM_WinScreen", nullptr, 3e-3},
    {"hill flood fill / memset", "BM_HillFloodFill", "BM_HillMemset", 5},
    {"frame conversion / memcpy", "BM_ConvertFrame", "BM_ConvertedFrameMemcpy", 2},
    {"changed rows / every row", "BM_ChangedRowsFinder", "BM_ChangedRowsEveryRow", 1},
};

// The console's report, and each benchmark's median kept for the budgets: the median of
// the repetitions, or the only run when there is one.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool only = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || only)
                medians[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> medians;
};

std::string time_text(double seconds) {
    char text[32];
    if (seconds < 1e-3)
        std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
    else
        std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    return text;
}

std::string row(const std::string& what, const std::string& median, const std::string& limit,
                const std::string& verdict) {
    char text[160];
    std::snprintf(text, sizeof text, "%-28s %-34s %-12s %s\n", what.c_str(), median.c_str(),
                  limit.c_str(), verdict.c_str());
    return text;
}

// Prints each budget against its median; false when one that ran is over.
bool report_budgets(const std::map<std::string, double>& medians) {
    bool met = true;
    std::cout << '\n' << row("budget", "median", "limit", "");
    for (const Budget& b : budgets) {
        const auto it = medians.find(b.benchmark);
        const auto base = b.baseline ? medians.find(b.baseline) : medians.end();
        if (it == medians.end() || (b.baseline && base == medians.end())) {
            std::cout << row(b.what, "not run", "", "");
            continue;
        }
        double value = it->second;
        std::string shown = time_text(value), limit = "<= " + time_text(b.limit);
        if (b.baseline) {
            value = it->second / base->second;
            char text[64];
            std::snprintf(text, sizeof text, "%.2f (%s / %s)", value, time_text(it->second).c_str(),
                          time_text(base->second).c_str());
            shown = text;
            std::snprintf(text, sizeof text, "<= %g", b.limit);
            limit = text;
        }
        const bool ok = value <= b.limit;
        met = met && ok;
        std::cout << row(b.what, shown, limit, ok ? "met" : "MISSED");
    }
    return met;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return report_budgets(reporter.medians) ? 0 : 1;
}
