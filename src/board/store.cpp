#include "board/store.hpp"

#include <cstring>

#include "replays/replay_file.hpp"

namespace rr::board {

namespace {

// The sqlstates of a server going away or refusing connections: shutting down, crashed,
// starting up, or a connection exception.
bool unavailable(const pqxx::sql_error& e) {
    const std::string& state = e.sqlstate();
    return state.rfind("57P", 0) == 0 || state.rfind("08", 0) == 0 || state == "53300";
}

std::vector<std::uint8_t> bytes_of(const pqxx::field& field) {
    const pqxx::binarystring b(field);
    return {b.data(), b.data() + b.size()};
}

template <typename T>
std::optional<T> maybe(const pqxx::field& field) {
    if (field.is_null()) return std::nullopt;
    return field.as<T>();
}

const char* interval_of(const std::string& period) {
    if (period == "day") return "1 day";
    if (period == "week") return "7 days";
    if (period == "month") return "30 days";
    return nullptr;
}

} // namespace

template <typename F>
auto Store::guarded(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const pqxx::broken_connection& e) {
        throw StoreUnavailable(e.what());
    } catch (const pqxx::in_doubt_error& e) {
        throw StoreUnavailable(e.what());
    } catch (const pqxx::sql_error& e) {
        if (unavailable(e)) throw StoreUnavailable(e.what());
        throw;
    }
}

Store::Store(const std::string& url)
    : conn_([&] {
          try {
              return pqxx::connection(url);
          } catch (const pqxx::broken_connection& e) {
              throw StoreUnavailable(e.what());
          }
      }()) {
    guarded([&] {
        conn_.prepare("add_race",
                      "WITH new AS (INSERT INTO races (id, name, bytes) VALUES ($1, $2, $3) "
                      "ON CONFLICT (id) DO NOTHING RETURNING id), "
                      "queued AS (INSERT INTO jobs (race_id) SELECT id FROM new RETURNING race_id) "
                      "SELECT count(*) FROM queued");
        conn_.prepare("race_state", "SELECT state FROM races WHERE id = $1");
        conn_.prepare("race",
                      "SELECT r.state, r.outcome, r.time, r.speed, r.hits, r.reason, ranked.rank, "
                      "ranked.names FROM races r LEFT JOIN LATERAL ("
                      "  SELECT 1 + count(DISTINCT o.name) FILTER (WHERE o.time < r.time) AS rank, "
                      "  count(DISTINCT o.name) AS names FROM races o "
                      "  WHERE o.state = 'verified' AND o.outcome = 'won') ranked "
                      "ON r.state = 'verified' AND r.outcome = 'won' AND NOT EXISTS ("
                      "  SELECT 1 FROM races b WHERE b.name = r.name AND b.state = 'verified' "
                      "  AND b.outcome = 'won' AND (b.time, b.seq) < (r.time, r.seq)) "
                      "WHERE r.id = $1");
        conn_.prepare("replay", "SELECT bytes FROM races WHERE id = $1");
        conn_.prepare("board",
                      "SELECT rank() OVER (ORDER BY time), name, time, speed, hits, "
                      "to_char(sent_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'), id "
                      "FROM (SELECT DISTINCT ON (name) name, time, speed, hits, sent_at, id, seq "
                      "  FROM races WHERE state = 'verified' AND outcome = 'won' "
                      "  AND ($1::interval IS NULL OR sent_at >= now() - $1::interval) "
                      "  ORDER BY name, time, seq) best "
                      "ORDER BY time, seq LIMIT $2");
        conn_.prepare(
            "claim",
            "UPDATE jobs SET lease_until = now() + $1 * interval '1 second', lease_token = $2, "
            "attempts = attempts + 1 WHERE race_id = ("
            "  SELECT race_id FROM jobs WHERE lease_until IS NULL OR lease_until < now() "
            "  ORDER BY queued_at LIMIT 1 FOR UPDATE SKIP LOCKED) "
            "RETURNING race_id, attempts, (SELECT bytes FROM races WHERE id = jobs.race_id)");
        conn_.prepare("finish",
                      "WITH done AS (DELETE FROM jobs WHERE race_id = $1 AND lease_token = $2 "
                      "RETURNING race_id) "
                      "UPDATE races SET state = $3, outcome = $4, time = $5, speed = $6, "
                      "hits = $7, reason = $8, judged_at = now(), verdicts = verdicts + 1 "
                      "WHERE id IN (SELECT race_id FROM done) AND state = 'queued'");
        return 0;
    });
}

Store::Added Store::add_race(const std::string& id, const std::string& name,
                             std::span<const std::uint8_t> bytes) {
    return guarded([&] {
        pqxx::nontransaction txn(conn_);
        const pqxx::binarystring body(bytes.data(), bytes.size());
        if (txn.exec_prepared1("add_race", id, name, body)[0].as<int>() == 1)
            return Added{true, "queued"};
        const pqxx::result r = txn.exec_prepared("race_state", id);
        return Added{false, r.empty() ? "queued" : r[0][0].as<std::string>()};
    });
}

std::optional<RaceView> Store::race(const std::string& id) {
    return guarded([&]() -> std::optional<RaceView> {
        pqxx::nontransaction txn(conn_);
        const pqxx::result r = txn.exec_prepared("race", id);
        if (r.empty()) return std::nullopt;
        const pqxx::row row = r[0];
        return RaceView{id,
                        row[0].as<std::string>(),
                        maybe<std::string>(row[1]),
                        maybe<int>(row[2]),
                        maybe<int>(row[3]),
                        maybe<int>(row[4]),
                        maybe<int>(row[6]),
                        maybe<std::string>(row[5]),
                        maybe<int>(row[7])};
    });
}

std::optional<std::vector<std::uint8_t>> Store::replay(const std::string& id) {
    return guarded([&]() -> std::optional<std::vector<std::uint8_t>> {
        pqxx::nontransaction txn(conn_);
        const pqxx::result r = txn.exec_prepared("replay", id);
        if (r.empty()) return std::nullopt;
        return bytes_of(r[0][0]);
    });
}

std::vector<BoardLine> Store::board(const std::string& period, int limit) {
    return guarded([&] {
        pqxx::nontransaction txn(conn_);
        const char* interval = interval_of(period);
        const pqxx::result r =
            interval ? txn.exec_prepared("board", std::string(interval), limit)
                     : txn.exec_prepared("board", static_cast<const char*>(nullptr), limit);
        std::vector<BoardLine> lines;
        for (const pqxx::row& row : r)
            lines.push_back({row[0].as<int>(), row[1].as<std::string>(), row[2].as<int>(),
                             row[3].as<int>(), row[4].as<int>(), row[5].as<std::string>(),
                             row[6].as<std::string>()});
        return lines;
    });
}

std::optional<Job> Store::claim(double lease, std::int64_t token) {
    return guarded([&]() -> std::optional<Job> {
        pqxx::nontransaction txn(conn_);
        const pqxx::result r = txn.exec_prepared("claim", lease, token);
        if (r.empty()) return std::nullopt;
        return Job{r[0][0].as<std::string>(), r[0][1].as<int>(), bytes_of(r[0][2])};
    });
}

bool Store::finish(const std::string& race_id, std::int64_t token, const Verdict& verdict) {
    return guarded([&] {
        pqxx::work txn(conn_);
        const bool won = verdict.verified && verdict.outcome == ReplayOutcome::won;
        const auto number = [&](int n) {
            return verdict.verified ? std::optional<int>(n) : std::nullopt;
        };
        const pqxx::result r = txn.exec_prepared(
            "finish", race_id, token, verdict.verified ? "verified" : "refused",
            verdict.verified ? std::optional<std::string>(outcome_name(verdict.outcome))
                             : std::nullopt,
            won ? std::optional<int>(verdict.time) : std::nullopt, number(verdict.speed),
            number(verdict.hits),
            verdict.verified ? std::nullopt : std::optional<std::string>(verdict.reason));
        txn.commit();
        return r.affected_rows() == 1;
    });
}

StorePool::StorePool(std::string url, std::size_t size, std::chrono::milliseconds retry)
    : url_(std::move(url)), size_(size), retry_(retry) {}

StorePool::Lease::~Lease() {
    const std::lock_guard lock(pool_.mutex_);
    if (store_) pool_.idle_.push_back(std::move(store_));
    --pool_.out_;
    pool_.freed_.notify_one();
}

StorePool::Lease StorePool::take(std::chrono::milliseconds wait) {
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(mutex_);
    if (!freed_.wait_for(lock, wait,
                         [this] { return !idle_.empty() || out_ + idle_.size() < size_; }))
        throw StoreUnavailable("every connection to the database is busy");
    ++out_;
    if (!idle_.empty()) {
        std::unique_ptr<Store> store = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(store));
    }
    // While the database is out of reach, one request at a time tries it again.
    if (failing_ && (connecting_ || Clock::now() - failed_at_ < retry_)) {
        --out_;
        throw StoreUnavailable("the database was out of reach a moment ago");
    }
    connecting_ = true;
    lock.unlock();
    try {
        auto store = std::make_unique<Store>(url_);
        lock.lock();
        failing_ = false;
        connecting_ = false;
        return Lease(*this, std::move(store));
    } catch (...) {
        lock.lock();
        failing_ = true;
        connecting_ = false;
        failed_at_ = Clock::now();
        --out_;
        freed_.notify_one();
        throw;
    }
}

} // namespace rr::board
