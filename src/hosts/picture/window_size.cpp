#include "hosts/picture/window_size.hpp"

#include <algorithm>
#include <cmath>

#include "machine/screen.hpp"

namespace rr {

namespace {

// The room a display leaves the window's inside once its frame is around it.
struct Room {
    int w, h;
};

Room room_on(const DisplayArea& display, const WindowFrame& frame) {
    return {display.usable.w - frame.left - frame.right,
            display.usable.h - frame.top - frame.bottom};
}

bool fits(const Box& inside, const DisplayArea& display, const WindowFrame& frame) {
    const Box& u = display.usable;
    return inside.x - frame.left >= u.x && inside.y - frame.top >= u.y &&
           inside.x + inside.w + frame.right <= u.x + u.w &&
           inside.y + inside.h + frame.bottom <= u.y + u.h;
}

// Drawable pixels in the desktop's units.
int units(int pixels, double pixels_per_unit) {
    return std::max(1, static_cast<int>(std::lround(pixels / pixels_per_unit)));
}

} // namespace

WindowChoice choose_window(std::span<const DisplayArea> displays, const WindowFrame& frame,
                           const WindowWish& wish) {
    static const DisplayArea no_display{
        "", {0, 0, screen_width, screen_height}, {0, 0, screen_width, screen_height}};
    WindowChoice choice;
    const DisplayArea* home = displays.empty() ? &no_display : &displays[0];
    const WindowPlace* remembered = nullptr;
    if (wish.remembered)
        for (std::size_t i = 0; i < displays.size(); ++i)
            if (displays[i].name == wish.remembered->display) {
                choice.display = static_cast<int>(i);
                home = &displays[i];
                remembered = &*wish.remembered;
                break;
            }
    const double ppu = wish.pixels_per_unit > 0 ? wish.pixels_per_unit : 1;
    const Room room = room_on(*home, frame);
    const auto fitting = [&](int factor) {
        return units(screen_width * factor, ppu) <= room.w &&
               units(screen_height * factor, ppu) <= room.h;
    };
    int largest_whole = 1;
    while (largest_whole < max_scale && fitting(largest_whole + 1)) ++largest_whole;

    int w = 0, h = 0;
    if (wish.scale > 0) {
        const int factor = std::min(wish.scale, largest_whole);
        if (factor < wish.scale)
            choice.notice = "scale " + std::to_string(wish.scale) + " (" +
                            std::to_string(screen_width * wish.scale) + "x" +
                            std::to_string(screen_height * wish.scale) +
                            ") does not fit the screen (" + std::to_string(home->usable.w) + "x" +
                            std::to_string(home->usable.h) + "): the window opens at scale " +
                            std::to_string(factor) + ", the largest that fits";
        w = units(screen_width * factor, ppu);
        h = units(screen_height * factor, ppu);
    } else if (remembered && remembered->w <= room.w && remembered->h <= room.h) {
        w = remembered->w;
        h = remembered->h;
    } else if (wish.integer_scale) {
        w = units(screen_width * largest_whole, ppu);
        h = units(screen_height * largest_whole, ppu);
    } else {
        // 4:3 exactly, so that the picture fills the window without a margin.
        const int step =
            std::min({room.w / 4, room.h / 3, units(screen_width * max_scale, ppu) / 4});
        w = 4 * step;
        h = 3 * step;
    }
    w = std::max(w, units(screen_width, ppu));
    h = std::max(h, units(screen_height, ppu));

    choice.box = {0, 0, w, h};
    if (remembered) {
        choice.box.x = home->bounds.x + remembered->x;
        choice.box.y = home->bounds.y + remembered->y;
    }
    if (!remembered || !fits(choice.box, *home, frame)) {
        choice.box.x = home->usable.x + frame.left + std::max(0, (room.w - w) / 2);
        choice.box.y = home->usable.y + frame.top + std::max(0, (room.h - h) / 2);
    }
    return choice;
}

WindowPlace window_place(std::span<const DisplayArea> displays, const Box& box) {
    const int cx = box.x + box.w / 2, cy = box.y + box.h / 2;
    const DisplayArea* on = nullptr;
    for (const DisplayArea& d : displays) {
        const Box& b = d.bounds;
        if (cx >= b.x && cx < b.x + b.w && cy >= b.y && cy < b.y + b.h) {
            on = &d;
            break;
        }
    }
    if (!on && !displays.empty()) on = &displays[0];
    if (!on) return {"", box.x, box.y, box.w, box.h};
    return {on->name, box.x - on->bounds.x, box.y - on->bounds.y, box.w, box.h};
}

} // namespace rr
