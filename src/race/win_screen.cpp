#include "game/stars.hpp"
#include "race/race.hpp"
#include "race/race_clock.hpp"

namespace rr {

namespace {

// Everything below the hill's upper arc turns green, the stars there included.
void draw_hill(Machine& m) {
    m.draw_ellipse(200, 400, 450, 2, 0.2f);
    m.flood_fill(200, 400, 2, 2);
}

// The chequered flag, four columns of ten boxes; later boxes overlap the shared edges.
void draw_flag(Machine& m) {
    for (float v = 0; v <= 300; v = v + 100) {
        m.fill_box(100 + v, 50, 150 + v, 100, 0);
        m.fill_box(150 + v, 50, 200 + v, 100, 15);
        m.fill_box(150 + v, 100, 200 + v, 150, 0);
        m.fill_box(100 + v, 100, 149 + v, 150, 15);
        m.fill_box(150 + v, 150, 200 + v, 200, 15);
        m.fill_box(100 + v, 150, 149 + v, 200, 0);
        m.fill_box(150 + v, 200, 200 + v, 250, 0);
        m.fill_box(100 + v, 200, 149 + v, 250, 15);
        m.fill_box(150 + v, 250, 200 + v, 300, 15);
        m.fill_box(100 + v, 250, 149 + v, 300, 0);
    }
}

} // namespace

// A starry sky over a green hill with a chequered flag, the race time and a tune. The
// texts keep the race's text colour; the palette keeps the race's colours.
Next show_win_screen(Game& game) {
    Machine& m = game.m;
    m.clear_screen();
    m.fill_box(0, 0, 640, 480, 1);
    plot_stars(m, 4000);
    draw_hill(m);
    draw_flag(m);
    m.fill_box(100, 50, 90, 450, 7);
    m.locate(24, 30);
    m.print_text("!CONGRADULATIONS!");
    m.locate(25, 30);
    m.print_text("^^^^!YOU WON!^^^^");
    m.locate(26, 30);
    m.print_text("  Your time is   ");
    m.locate(27, 33);
    // The time is read now, once the screen is drawn.
    const ClockFace face = print_race_time(game);
    if (game.listener)
        game.listener->won({face.minutes, face.seconds, game.race.speed, game.race.damage});
    m.play_music("l10aggbggcggdggeggfgggabcdefgal5g");
    wait_for_key(m);
    return Next::title;
}

} // namespace rr
