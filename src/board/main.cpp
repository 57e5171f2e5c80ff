// roadrumbler-board: the shared records board.
//   roadrumbler-board migrate --database URL
//   roadrumbler-board serve --database URL [--host H] [--port P] [--site FOLDER] ...
//   roadrumbler-board work --database URL [--lease SECONDS]
#include <CLI/CLI.hpp>

#include <pqxx/pqxx>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "board/front.hpp"
#include "board/migrations.hpp"
#include "board/worker.hpp"

namespace {

std::atomic<bool> stopping{false};

// SIGINT and SIGTERM, taken on a thread of their own: the front stops listening, a worker
// after its race.
std::thread stop_on_signals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    return std::thread([signals] {
        int signal = 0;
        sigwait(&signals, &signal);
        stopping = true;
        rr::board::stop_front();
    });
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app("The ROADRUMBLER records board: it ranks only races it has run again itself.",
                 "roadrumbler-board");
    app.require_subcommand(1);
    std::string database;
    app.add_option("--database", database, "The PostgreSQL database, as a connection string or URL")
        ->required()
        ->envname("ROADRUMBLER_BOARD_DATABASE");

    app.add_subcommand("migrate", "Create or update the board's schema");

    rr::board::FrontOptions front;
    front.site = "build-web/site";
    CLI::App* serve = app.add_subcommand("serve", "Run the HTTP front");
    serve->add_option("--host", front.host, "The address to listen on")->capture_default_str();
    serve->add_option("--port", front.port, "The port to listen on")->capture_default_str();
    serve->add_option("--site", front.site, "The game's site, served under /play/")
        ->capture_default_str();
    serve
        ->add_option("--uploads-per-minute", front.uploads_per_minute,
                     "Uploads one address may send a minute (0: no limit)")
        ->capture_default_str();
    serve->add_option("--connections", front.connections, "Connections to the database")
        ->capture_default_str();
    serve->add_option("--threads", front.bounds.threads, "HTTP connections served at once")
        ->capture_default_str();

    rr::board::WorkerOptions worker;
    int linger_ms = 0;
    CLI::App* work = app.add_subcommand("work", "Run a verifier worker");
    work->add_option("--lease", worker.lease, "Seconds a taken race stays this worker's")
        ->capture_default_str();
    work->add_option("--linger-ms", linger_ms,
                     "Hold each race this long before its verdict (tests)");

    CLI11_PARSE(app, argc, argv);
    // A database host that does not answer is given up after 3 s, unless told otherwise.
    setenv("PGCONNECT_TIMEOUT", "3", 0);
    worker.linger = std::chrono::milliseconds(linger_ms);

    try {
        if (app.got_subcommand("migrate")) {
            const int applied = rr::board::migrate(database);
            std::printf("roadrumbler-board: schema up to date (%d step%s applied)\n", applied,
                        applied == 1 ? "" : "s");
            return 0;
        }
        std::thread signals = stop_on_signals();
        signals.detach();
        if (serve->parsed()) {
            front.database_url = database;
            return rr::board::serve(front);
        }
        worker.database_url = database;
        return rr::board::work(worker, stopping);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "roadrumbler-board: %s\n", e.what());
        return 1;
    }
}
