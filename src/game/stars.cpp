/*
 * Scatters random stars over a 640 by 480 area, one plot call each.
 */
#include "game/stars.hpp"

#include <cmath>

namespace rr {

void plot_stars(Machine& m, float count) {
    for (float star = 1; star <= count; star = star + 1) {
        // Separate statements fix the order of the draws, which C++ leaves open among a call's
        // arguments.
        const float x = std::floor(640 * m.random_unit());
        const float y = std::floor(480 * m.random_unit());
        const float colour = std::floor(15 * m.random_unit()) + 1;
        m.plot(x, y, colour);
    }
}

} // namespace rr
