// What the browser test compares the page with, drawn by the headless host:
//   reference screens SECONDS FOLDER  writes title.rgb and instructions.rgb there, as the
//                                     game shows them when started at that time of day, as
//                                     640x480 RGB bytes;
//   reference glyphs                  prints the font's glyphs of the race clock's characters
//                                     as JSON, for reading the clock off the page.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "desktop/screen_image.hpp"
#include "game/game.hpp"
#include "hosts/headless/headless_host.hpp"
#include "machine/font.hpp"
#include "machine/illegal.hpp"
#include "machine/machine.hpp"
#include "screens/flow.hpp"

namespace {

bool write_rgb(const rr::Screen& screen, const std::filesystem::path& path) {
    const rr::Image image = rr::screen_image(screen);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.pixels.data()),
              static_cast<std::streamsize>(image.pixels.size()));
    return static_cast<bool>(out);
}

// The title a second after start-up, with the menu's highlight drawn, then Down and Enter
// and the instructions a second later.
int write_screens(double time_of_day, const std::filesystem::path& folder) {
    rr::HeadlessHost host(time_of_day);
    rr::Machine machine(host);
    rr::Game game(machine);
    host.press_at(61, rr::key_down);
    host.press_at(62, rr::key_enter);
    bool ok = true;
    host.on_frame([&](std::int64_t frame) {
        if (frame == 60) ok = write_rgb(machine.screen(), folder / "title.rgb") && ok;
        if (frame == 120) {
            ok = write_rgb(machine.screen(), folder / "instructions.rgb") && ok;
            throw rr::QuitRequested{};
        }
    });
    try {
        rr::run_game(game);
    } catch (const rr::QuitRequested&) {
    }
    return ok && host.frame() == 120 ? 0 : 1;
}

void print_glyphs() {
    const std::string chars = " 0123456789:.%-";
    std::printf("{");
    for (std::size_t i = 0; i < chars.size(); ++i) {
        std::printf("%s\"%c\": [", i ? ", " : "", chars[i]);
        const auto& glyph = rr::font_glyphs[static_cast<unsigned char>(chars[i])];
        for (std::size_t row = 0; row < glyph.size(); ++row)
            std::printf("%s%d", row ? ", " : "", glyph[row]);
        std::printf("]");
    }
    std::printf("}\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "screens") == 0)
        return write_screens(std::strtod(argv[2], nullptr), argv[3]);
    if (argc == 2 && std::strcmp(argv[1], "glyphs") == 0) {
        print_glyphs();
        return 0;
    }
    std::fputs("usage: reference screens SECONDS FOLDER | reference glyphs\n", stderr);
    return 2;
}
