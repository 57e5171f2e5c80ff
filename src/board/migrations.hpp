#pragma once

#include <span>
#include <string>

namespace rr::board {

// One step of the schema, applied once and in order: 001_races.sql is version 1.
struct Migration {
    int version;
    const char* name;
    const char* sql;
};

// The steps in src/board/migrations/, compiled in.
std::span<const Migration> migrations();

// Applies the steps the database lacks, each in a transaction of its own, under a lock that
// makes concurrent runs wait for each other; gives how many it applied. Running it again
// applies none.
int migrate(const std::string& database_url);

} // namespace rr::board
