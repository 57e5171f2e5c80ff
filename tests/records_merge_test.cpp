#include <gtest/gtest.h>

#include <string>

#include "records/records_merge.hpp"

namespace rr {
namespace {

const std::string header = "time\tdate\tspeed\thits\treplay\n";
const std::string a = "0:40.00\t2026-12-24 09:00:00\t6\t1\n";
const std::string b = "1:05.30\t2026-12-22 19:30:05\t7\t2\n";
const std::string c = "0:51.12\t2026-12-23 08:15:00\t9\t0\n";

TEST(RecordsMerge, OnlyRacesNotKeptAreAddedInTheFilesOrder) {
    const struct {
        std::string stored, imported, appended;
        std::size_t added, duplicates, damaged;
    } cases[] = {
        {"", header + b + a, header + b + a, 2, 0, 0},
        {"", "", "", 0, 0, 0},
        {header + a, header + a + c + b, c + b, 2, 1, 0},
        // Twice in the file is once; damaged lines and a header out of place are skipped.
        {header + a, header + c + "garbage\n" + c + header + a, c, 1, 2, 2},
        // A race damaged in the records kept is no race kept: the file's good copy comes in.
        {header + "0:40.00\t2026-12-24 09:00:0\n", header + a, a, 1, 0, 0},
        // A last line cut short is ended before the first race added.
        {header + "0:51.12\t2026-12-2", b, "\n" + b, 1, 0, 0},
        // Nothing to add: no header either, even into empty records.
        {"", "garbage", "", 0, 0, 1},
    };
    for (const auto& t : cases) {
        const RecordsImport result = records_to_import(t.stored, t.imported);
        EXPECT_EQ(result.appended, t.appended) << t.imported;
        EXPECT_EQ(result.added, t.added) << t.imported;
        EXPECT_EQ(result.duplicates, t.duplicates) << t.imported;
        EXPECT_EQ(result.damaged, t.damaged) << t.imported;
    }
}

} // namespace
} // namespace rr
