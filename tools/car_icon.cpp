#include "car_icon.hpp"

#include "game/game.hpp"
#include "hosts/headless/headless_host.hpp"
#include "hosts/picture/frame_convert.hpp"
#include "machine/machine.hpp"
#include "race/race.hpp"

namespace rr {

RgbaImage car_icon() {
    HeadlessHost host;
    Machine machine(host);
    Game game(machine);
    machine.set_screen_mode();
    prepare_race(game);
    const Sprite& car = game.car_sprite;
    const Palette& palette = machine.screen().palette();
    RgbaImage icon{car.width, car.height, {}};
    icon.rgba.reserve(car.pixels.size() * 4);
    for (const std::uint8_t attribute : car.pixels) {
        if (attribute == field_colour) {
            icon.rgba.insert(icon.rgba.end(), {0, 0, 0, 0});
            continue;
        }
        const Rgb6 c = palette[attribute];
        icon.rgba.insert(icon.rgba.end(), {eight_bit(c.r), eight_bit(c.g), eight_bit(c.b), 255});
    }
    return icon;
}

} // namespace rr
