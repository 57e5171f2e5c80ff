#pragma once

namespace rr {

// The records board in the page: the board that served it (the page at /play/ asks
// ../api/board) or the one its settings name; "Send to the board" beside each race won with a
// replay kept, the player's name asked once and remembered; the verdict under the records;
// and a Board view of the board's best ten, each with Watch. Without a board nothing changes
// and no request leaves the page.
void start_page_board();

} // namespace rr
