#include "board/front.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "board/board_cache.hpp"
#include "board/board_page.hpp"
#include "board/names.hpp"
#include "board/query.hpp"
#include "board/rate_limit.hpp"
#include "board/sha256.hpp"
#include "board/store.hpp"
#include "replays/replay_file.hpp"

namespace rr::board {

namespace {

using nlohmann::json;

std::atomic<BoundedServer*> running{nullptr};
std::atomic<bool> stop_asked{false}; // before the front was listening, say

constexpr int max_board_limit = 100;

std::string text_of(const json& j) {
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

void answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(text_of(body), "application/json");
}

void refuse(httplib::Response& res, int status, const std::string& why) {
    answer(res, status, json{{"error", why}});
}

void unavailable(httplib::Response& res) {
    res.set_header("Retry-After", "2");
    refuse(res, 503, "The board's database cannot be reached just now: try again shortly.");
}

json or_null(const auto& value) {
    return value ? json(*value) : json(nullptr);
}

json race_json(const RaceView& race) {
    return {{"id", race.id},
            {"state", race.state},
            {"outcome", or_null(race.outcome)},
            {"time", or_null(race.time)},
            {"speed", or_null(race.speed)},
            {"hits", or_null(race.hits)},
            {"reason", or_null(race.reason)},
            {"rank", or_null(race.rank)},
            {"of", or_null(race.of)}};
}

std::optional<int> number_of(const std::string& text) {
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

class Front {
  public:
    explicit Front(const FrontOptions& options)
        : options_(options), pool_(options.database_url, options.connections),
          limit_(options.uploads_per_minute), server_(options.bounds) {}

    int run() {
        routes();
        if (!server_.bind_to_port(options_.host, options_.port)) {
            std::fprintf(stderr, "roadrumbler-board: cannot listen on %s:%d\n",
                         options_.host.c_str(), options_.port);
            return 1;
        }
        std::fprintf(stderr, "roadrumbler-board: serving http://%s:%d/\n", options_.host.c_str(),
                     options_.port);
        running = &server_;
        if (stop_asked) return 0;
        server_.listen_after_bind();
        running = nullptr;
        return 0;
    }

  private:
    // Runs `f` with a connection; a database out of reach is a 503, any other failure a
    // 500 whose details stay in the log.
    template <typename F>
    void with_store(httplib::Response& res, F&& f) {
        try {
            StorePool::Lease store = pool_.take();
            try {
                f(store);
            } catch (const StoreUnavailable&) {
                store.drop();
                throw;
            }
        } catch (const StoreUnavailable&) {
            unavailable(res);
        }
    }

    void routes() {
        server_.set_exception_handler(
            [](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
                try {
                    std::rethrow_exception(ep);
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "roadrumbler-board: %s\n", e.what());
                } catch (...) {
                }
                res.headers.clear();
                res.set_header("Access-Control-Allow-Origin", "*");
                refuse(res, 500, "The board failed to answer this request.");
            });
        server_.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return;
            if (res.status == 413)
                refuse(res, 413,
                       "A replay is at most " + std::to_string(max_replay_bytes) + " bytes.");
            else if (res.status == 404)
                refuse(res, 404, "There is nothing here.");
            else if (res.status == 400)
                refuse(res, 400, "The request is not one the board reads.");
            else
                refuse(res, res.status, "The board cannot answer this request.");
        });
        server_.set_pre_routing_handler([this](const httplib::Request& req,
                                               httplib::Response& res) {
            if (req.path.rfind("/api/", 0) == 0) res.set_header("Access-Control-Allow-Origin", "*");
            std::size_t header_bytes = 0;
            for (const auto& [key, value] : req.headers)
                header_bytes += key.size() + value.size() + 4;
            if (header_bytes > options_.bounds.header_bytes) {
                res.set_header("Connection", "close");
                refuse(res, 431, "The request's headers are too long.");
                return httplib::Server::HandlerResponse::Handled;
            }
            if (req.method == "POST" && req.has_header("Transfer-Encoding")) {
                res.set_header("Connection", "close");
                refuse(res, 411, "Send the replay whole, with its Content-Length.");
                return httplib::Server::HandlerResponse::Handled;
            }
            if (req.get_header_value_count("Content-Length") > 0) {
                const auto length = number_of(req.get_header_value("Content-Length"));
                if (!length || *length < 0 ||
                    static_cast<std::size_t>(*length) > max_replay_bytes) {
                    res.set_header("Connection", "close");
                    refuse(res, 413,
                           "A replay is at most " + std::to_string(max_replay_bytes) + " bytes.");
                    return httplib::Server::HandlerResponse::Handled;
                }
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });

        server_.Options(R"(/api/.*)", [](const httplib::Request&, httplib::Response& res) {
            res.status = 204;
            res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
            res.set_header("Access-Control-Allow-Headers", "Content-Type");
            res.set_header("Access-Control-Max-Age", "86400");
        });
        server_.Post("/api/races", [this](const httplib::Request& req, httplib::Response& res) {
            upload(req, res);
        });
        server_.Get(R"(/api/races/([^/]+))",
                    [this](const httplib::Request& req, httplib::Response& res) {
                        const std::string id = req.matches[1];
                        if (!is_race_id(id))
                            return refuse(res, 404, "There is no race with that id.");
                        with_store(res, [&](StorePool::Lease& store) {
                            const auto race = store->race(id);
                            if (!race) return refuse(res, 404, "There is no race with that id.");
                            answer(res, 200, race_json(*race));
                        });
                    });
        server_.Get(R"(/api/races/([^/]+)/replay)",
                    [this](const httplib::Request& req, httplib::Response& res) {
                        const std::string id = req.matches[1];
                        if (!is_race_id(id))
                            return refuse(res, 404, "There is no race with that id.");
                        with_store(res, [&](StorePool::Lease& store) {
                            const auto bytes = store->replay(id);
                            if (!bytes) return refuse(res, 404, "There is no race with that id.");
                            res.set_header("Cache-Control", "public, max-age=31536000, immutable");
                            res.set_header("ETag", "\"" + id + "\"");
                            res.set_content(std::string(bytes->begin(), bytes->end()),
                                            "application/octet-stream");
                        });
                    });
        server_.Get("/api/board", [this](const httplib::Request& req, httplib::Response& res) {
            board(req, res);
        });
        server_.Get("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_header(
                "Content-Security-Policy",
                "default-src 'self'; script-src 'unsafe-inline'; style-src 'unsafe-inline'");
            res.set_content(board_page(), "text/html; charset=utf-8");
        });
        server_.Get("/play", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/play/");
        });
        server_.set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
        server_.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
        if (!options_.site.empty() && !server_.set_mount_point("/play/", options_.site.string())) {
            std::fprintf(stderr,
                         "roadrumbler-board: no game's site at %s (tools/web.sh --build-only "
                         "makes it): /play/ answers 404\n",
                         options_.site.c_str());
            server_.Get(R"(/play/.*)", [](const httplib::Request&, httplib::Response& res) {
                refuse(res, 404, "This board serves no copy of the game.");
            });
        }
    }

    void upload(const httplib::Request& req, httplib::Response& res) {
        if (const int wait = limit_.admit(req.remote_addr)) {
            res.set_header("Retry-After", std::to_string(wait));
            return refuse(res, 429,
                          "Too many uploads from this address: at most " +
                              std::to_string(options_.uploads_per_minute) + " a minute.");
        }
        const std::string name = query_value(req.target, "name").value_or("");
        if (!valid_name(name))
            return refuse(
                res, 422,
                "A name is 1 to 20 letters, digits, spaces and - _ . ' (no space first or last).");
        const std::span<const std::uint8_t> bytes(
            reinterpret_cast<const std::uint8_t*>(req.body.data()), req.body.size());
        if (bytes.size() > max_replay_bytes)
            return refuse(res, 413,
                          "A replay is at most " + std::to_string(max_replay_bytes) + " bytes.");
        try {
            decode_replay(bytes);
        } catch (const ReplayError& e) {
            return refuse(res, 400, e.what());
        }
        const std::string id = sha256_hex(bytes);
        with_store(res, [&](StorePool::Lease& store) {
            const Store::Added added = store->add_race(id, name, bytes);
            answer(res, added.created ? 202 : 200, json{{"id", id}, {"state", added.state}});
        });
    }

    void board(const httplib::Request& req, httplib::Response& res) {
        const std::string period = req.has_param("period") ? req.get_param_value("period") : "all";
        if (period != "all" && period != "month" && period != "week" && period != "day")
            return refuse(res, 400, "The period is all, month, week or day.");
        int limit = max_board_limit;
        if (req.has_param("limit")) {
            const auto n = number_of(req.get_param_value("limit"));
            if (!n || *n < 1 || *n > max_board_limit)
                return refuse(res, 400, "The limit is a number from 1 to 100.");
            limit = *n;
        }
        const std::string key = period + "/" + std::to_string(limit);
        if (auto kept = cache_.get(key)) {
            res.set_content(*kept, "application/json");
            return;
        }
        with_store(res, [&](StorePool::Lease& store) {
            json races = json::array();
            for (const BoardLine& line : store->board(period, limit))
                races.push_back({{"rank", line.rank},
                                 {"name", line.name},
                                 {"time", line.time},
                                 {"speed", line.speed},
                                 {"hits", line.hits},
                                 {"date", line.date},
                                 {"id", line.id}});
            std::string text = text_of(json{{"races", races}});
            cache_.put(key, text);
            res.set_content(text, "application/json");
        });
    }

    FrontOptions options_;
    StorePool pool_;
    RateLimit limit_;
    BoardCache cache_;
    BoundedServer server_;
};

} // namespace

int serve(const FrontOptions& options) {
    Front front(options);
    return front.run();
}

void stop_front() {
    stop_asked = true;
    if (BoundedServer* server = running.load()) server->stop();
}

} // namespace rr::board
