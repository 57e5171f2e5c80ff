#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "desktop/print_records.hpp"
#include "desktop/records_file.hpp"
#include "records/records_table.hpp"
#include "records_support.hpp"

namespace rr {
namespace {

std::string table_of(const std::vector<Record>& records) {
    return records_table(best_records(records));
}

TEST(RecordsTable, TheTenBestTimesBestFirstAndEqualTimesShareTheirRankInTheOrderWon) {
    std::vector<Record> records;
    // Twelve races: 1:10.00, then 0:50.00 won twice, and nine slower ones.
    const int times[] = {7000, 5000, 9000, 5000, 6000, 12000, 6001, 8000, 30000, 7500, 6100, 9900};
    // Each time is split into minutes and the rest: 7500 becomes 1 minute and 1500 hundredths, or
    // 1:15.00. The day is 10 + i, so the dates in the table show the order in which the races were
    // won.
    for (int i = 0; i < 12; ++i)
        records.push_back({times[i] / 6000, times[i] % 6000,
                           "2026-12-" + std::to_string(10 + i) + " 12:00:00", 1 + i % 10, i % 5});
    // The two slowest, 12000 and 30000, drop out. The races of the 11th and 13th tie at rank 1, so
    // the next rank is 3 and not 2.
    EXPECT_EQ(table_of(records), "rank       time  date                 speed  hits\n"
                                 "   1    0:50.00  2026-12-11 12:00:00      2     1\n"
                                 "   1    0:50.00  2026-12-13 12:00:00      4     3\n"
                                 "   3    1:00.00  2026-12-14 12:00:00      5     4\n"
                                 "   4    1:00.01  2026-12-16 12:00:00      7     1\n"
                                 "   5    1:01.00  2026-12-20 12:00:00      1     0\n"
                                 "   6    1:10.00  2026-12-10 12:00:00      1     0\n"
                                 "   7    1:15.00  2026-12-19 12:00:00     10     4\n"
                                 "   8    1:20.00  2026-12-17 12:00:00      8     2\n"
                                 "   9    1:30.00  2026-12-12 12:00:00      3     2\n"
                                 "  10    1:39.00  2026-12-21 12:00:00      2     1\n");
    EXPECT_EQ(table_of({}), "no records yet\n");
}

TEST(RecordsTable, TheRecordsOptionReadsTheDataHomesFile) {
    test::ScratchFolder scratch;
    ::setenv("XDG_DATA_HOME", scratch.path.c_str(), 1);
    std::ostringstream empty;
    EXPECT_EQ(print_records(empty), 0);
    EXPECT_EQ(empty.str(), "no records yet\n");

    append_record(records_path(), {2, 0, "2026-12-22 19:30:05", 7, 3});
    EXPECT_EQ(records_path(), scratch.path / "roadrumbler" / "records.tsv");
    std::ostringstream one;
    EXPECT_EQ(print_records(one), 0);
    EXPECT_EQ(one.str(), "rank       time  date                 speed  hits  replay\n"
                         "   1    2:00.00  2026-12-22 19:30:05      7     3  none\n");
    ::unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace rr
