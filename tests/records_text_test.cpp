#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/records_text.hpp"

namespace rr {
namespace {

const Record won{0, 4000, "2026-12-24 09:00:00", 6, 1};
const std::string header = "time\tdate\tspeed\thits\treplay\n";
// The header of the records kept before races had replays.
const std::string older_header = "time\tdate\tspeed\thits\n";
// The stored form of `won`: 4000 hundredths in minute 0 are 0:40.00.
const std::string line = "0:40.00\t2026-12-24 09:00:00\t6\t1\n";

TEST(RecordsText, ARaceIsAddedAfterEverythingKeptDamagedLinesIncluded) {
    const struct {
        std::string stored, kept;
    } cases[] = {
        {"", header + line},
        {header, header + line},
        {older_header, older_header + line},
        {header + "1:05.30\t2026-12-22 19:30:05\t7\t2\n",
         header + "1:05.30\t2026-12-22 19:30:05\t7\t2\n" + line},
        // Damaged lines stay as they were; a last one cut short is ended first.
        {header + "\x01garbage\n0:51.12\t2026-12-2",
         header + "\x01garbage\n0:51.12\t2026-12-2\n" + line},
        {"not a header", "not a header\n" + line},
    };
    for (const auto& c : cases) EXPECT_EQ(c.stored + text_to_append(c.stored, won), c.kept);
}

TEST(RecordsText, AHalfWrittenLastLineGoesAndAnyOtherStays) {
    const std::string record = "1:05.30\t2026-12-22 19:30:05\t7\t2";
    const struct {
        std::string stored;
        std::size_t kept;
    } cases[] = {
        {"", 0},
        {header, header.size()},
        {older_header.substr(0, older_header.size() - 1), older_header.size() - 1},
        {"time\tda", 0},
        {header + record + "\n", header.size() + record.size() + 1},
        {header + record, header.size() + record.size()},
        {header + record + "\r", header.size() + record.size() + 1},
        {header + record.substr(0, 20), header.size()},
        {record + "\n" + record.substr(0, 9), record.size() + 1},
        {"\x01garbage\n", 9},
    };
    for (const auto& c : cases) EXPECT_EQ(kept_length(c.stored), c.kept) << c.stored;
}

TEST(RecordsText, DamagedLinesAreSkippedAndToldByNumber) {
    const std::string text = header + "1:05.30\t2026-12-22 19:30:05\t7\t2\n" + "\x01garbage\n" +
                             header + line + "0:51.12\t2026-12-2";
    std::vector<std::size_t> damaged;
    const auto records = parse_records(text, [&](std::size_t n) { damaged.push_back(n); });
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(record_line(records[0]), "1:05.30\t2026-12-22 19:30:05\t7\t2");
    EXPECT_EQ(record_line(records[1]) + "\n", line);
    // A header anywhere but on the first line is damaged.
    EXPECT_EQ(damaged, (std::vector<std::size_t>{3, 4, 6}));
    // Empty text has no damaged first line; the callback fails the test if it is called at all.
    EXPECT_TRUE(parse_records("", [](std::size_t) { FAIL(); }).empty());
}

// The header names every field a line carries; records kept under the older header of four
// names read as they always did, a line with its replay among them.
TEST(RecordsText, TheHeaderNamesTheFiveFieldsAndTheOlderOneStillReads) {
    EXPECT_EQ(std::string(records_header) + "\n", header);
    const std::string with_replay =
        "0:58.20\t2026-12-02 11:00:00\t9\t0\t20261202-110000-won.replay\n";
    for (const std::string& first : {header, older_header}) {
        std::vector<std::size_t> damaged;
        const auto records =
            parse_records(first + line + with_replay, [&](std::size_t n) { damaged.push_back(n); });
        ASSERT_EQ(records.size(), 2u) << first;
        EXPECT_EQ(records[1].replay, "20261202-110000-won.replay");
        EXPECT_EQ(damaged, std::vector<std::size_t>{}) << first;
    }
}

// A file saved by an editor on Windows: CRLF line ends, perhaps a byte-order mark first.
TEST(RecordsText, WindowsLineEndsAndAByteOrderMarkRead) {
    const std::string crlf =
        header.substr(0, header.size() - 1) + "\r\n" + "1:05.30\t2026-12-22 19:30:05\t7\t2\r\n";
    const struct {
        std::string text;
        std::size_t records;
        std::vector<std::size_t> damaged;
    } cases[] = {
        {crlf, 1, {}},
        {"\xEF\xBB\xBF" + crlf, 1, {}},
        {crlf + line, 2, {}},
        {crlf + "\r\n", 1, {3}},
        {"\xEF\xBB\xBF\xEF\xBB\xBF" + crlf, 1, {1}},
    };
    for (const auto& c : cases) {
        std::vector<std::size_t> damaged;
        const auto records = parse_records(c.text, [&](std::size_t n) { damaged.push_back(n); });
        ASSERT_EQ(records.size(), c.records) << c.text;
        EXPECT_EQ(record_line(records[0]), "1:05.30\t2026-12-22 19:30:05\t7\t2");
        EXPECT_EQ(damaged, c.damaged) << c.text;
    }
}

} // namespace
} // namespace rr
