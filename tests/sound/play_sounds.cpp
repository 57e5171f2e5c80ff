// Plays the game's sounds through the desktop host, one after the other: the hit tone,
// the win tune, then the lose screen's rests. Prints how long each wait took on the
// host's clock; what the speaker played is for SDL's audio driver to record.
#include <cstdio>
#include <exception>

#include "hosts/sdl/sdl_host.hpp"
#include "machine/machine.hpp"

int main() {
    try {
        rr::SdlHost host;
        rr::Machine machine(host);
        machine.set_screen_mode();
        const double start = host.steady_seconds();
        machine.sound_tone(100, 10);
        // The tune waits for the tone to end before it starts.
        machine.play_music("l10aggbggcggdggeggfgggabcdefgal5g");
        const double tune_end = host.steady_seconds();
        machine.play_music("l1 p1 p1");
        const double rests_end = host.steady_seconds();
        std::printf("hit tone and win tune %.3f s\nlose rests %.3f s\n", tune_end - start,
                    rests_end - tune_end);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "play_sounds: %s\n", e.what());
        return 1;
    }
}
