#include <cstdio>
#include <exception>

#include "hosts/web/web_host.hpp"
#include "machine/illegal.hpp"
#include "replays/session.hpp"
#include "web/page_board.hpp"
#include "web/page_records.hpp"
#include "web/page_replays.hpp"

// The game in a web page, until EXIT; the page then says so, and reloading starts again.
// A page opened with a replay plays it first. Each race is recorded; the races won are kept
// in the page with their replays, the best five shown under the picture.
int main() {
    static rr::WebHost host;
    try {
        rr::show_page_records();
        rr::start_page_board();
        rr::watch_page_link(host);
        rr::PageKeeper keeper;
        rr::Session session(host, ROADRUMBLER_VERSION, {&keeper});
        session.run();
        host.show_end("ROADRUMBLER has ended", false);
        return 0;
    } catch (const rr::IllegalFunctionCall& e) {
        host.show_end(e.what(), true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "roadrumbler: %s\n", e.what());
        host.show_end("ROADRUMBLER stopped on an error", true);
    }
    return 1;
}
