#include <pqxx/pqxx>

#include "board/migrations.hpp"

namespace rr::board {

int migrate(const std::string& database_url) {
    pqxx::connection conn(database_url);
    int applied = 0;
    for (const Migration& step : migrations()) {
        pqxx::work txn(conn);
        // Any number fixed for the board's schema: concurrent runs take turns.
        txn.exec("SELECT pg_advisory_xact_lock(2028062801)");
        txn.exec("CREATE TABLE IF NOT EXISTS schema_versions (version integer PRIMARY KEY, "
                 "name text NOT NULL, applied_at timestamptz NOT NULL DEFAULT now())");
        if (!txn.exec_params("SELECT 1 FROM schema_versions WHERE version = $1", step.version)
                 .empty())
            continue;
        txn.exec(step.sql);
        txn.exec_params("INSERT INTO schema_versions (version, name) VALUES ($1, $2)", step.version,
                        step.name);
        txn.commit();
        ++applied;
    }
    return applied;
}

} // namespace rr::board
