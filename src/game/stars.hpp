#pragma once

#include "machine/machine.hpp"

namespace rr {

// Plots `count` stars, each at a random place in a random colour 1..15; the generator is
// drawn for x, y and colour in that order.
void plot_stars(Machine& m, float count);

} // namespace rr
