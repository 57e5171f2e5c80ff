#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop/http_client.hpp"

namespace rr {

// What became of a race sent to the board.
struct BoardUpload {
    enum class Kind {
        taken,   // the board has it, under `id`
        refused, // the board will never take these bytes: `text` says why
        later,   // no answer, or the board cannot take it now: `text` says why
    };
    Kind kind = Kind::later;
    std::string id;
    std::string text;
};

// What the board made of a race it has.
struct BoardVerdict {
    enum class Kind {
        queued,  // not judged yet
        ranked,  // won, and ranked
        judged,  // run again, but not ranked: lost, abandoned, or not the name's best
        refused, // run again and refused
        unknown, // no answer, or one that is not the board's
    };
    Kind kind = Kind::unknown;
    std::string text; // the line the player is told: "on the board: 12th of 340"
};

// One line of the board's best.
struct BoardEntry {
    int rank = 0;
    std::string name, time, date;
    int speed = 0, hits = 0;
};

// The board's API at `address`, one request a call, through `http`.
class BoardClient {
  public:
    explicit BoardClient(std::string address, HttpExchange http = http_exchange);

    // Sends the bytes of a replay under `name`.
    BoardUpload upload(const std::string& bytes, const std::string& name,
                       std::chrono::milliseconds timeout, std::stop_token stop = {}) const;

    // Asks what became of the race `id`.
    BoardVerdict verdict(const std::string& id, std::chrono::milliseconds timeout,
                         std::stop_token stop = {}) const;

    // The board's best `count` of all time; nothing, with `failure` saying why, when the
    // board does not answer as a board.
    std::optional<std::vector<BoardEntry>> best(int count, std::string& failure) const;

  private:
    std::string api(const std::string& path) const;

    std::string address_;
    HttpExchange http_;
};

// "1st", "2nd", "12th", "23rd".
std::string ordinal(long long n);

// The board's best as --board prints it: rank, time, name, date, speed and hits; or "no
// races on the board yet".
std::string board_table(const std::vector<BoardEntry>& best);

} // namespace rr
