#pragma once

#include <ostream>

namespace rr {

// `roadrumbler --records`: the table of the ten best times of the records file, each with
// whether its replay is there and runs again to the same race. Damaged lines are told on
// stderr. Gives the exit status.
int print_records(std::ostream& out);

} // namespace rr
