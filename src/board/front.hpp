#pragma once

#include <filesystem>
#include <string>

#include "board/bounded_server.hpp"

namespace rr::board {

struct FrontOptions {
    std::string database_url;
    std::string host = "127.0.0.1";
    int port = 8080;
    std::filesystem::path site;          // the game's site, served under /play/
    std::size_t connections = 16;        // to the database
    std::size_t uploads_per_minute = 30; // from one address; 0 for no limit
    ServerBounds bounds;
};

// The HTTP front: takes uploads, checks their size and format at once, stores and queues
// them; answers the board, a race and its replay; serves the board's page and the game's
// site. It never runs a race. Runs until `stop_front` or a signal's handler calls it.
int serve(const FrontOptions& options);
void stop_front();

} // namespace rr::board
