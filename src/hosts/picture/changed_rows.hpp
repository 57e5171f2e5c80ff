#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "machine/screen.hpp"

namespace rr {

// Screen rows first..last and columns left..right, inclusive.
struct RowBand {
    int first, last, left, right;
    friend bool operator==(const RowBand&, const RowBand&) = default;
};

// What of the screen a host has to show again: the bands of rows that differ from its copy of
// what it showed. Only the rows written since the last call are compared (the screen keeps
// each row's revision), eight pixels a step; rows at most `gap` apart make one band, as each
// band costs the host a call to its display.
class ChangedRows {
  public:
    explicit ChangedRows(int gap) : gap_(gap) {}

    // The bands of `screen` that differ from `shown`, which takes them; every row one band
    // when `whole` (nothing shown yet, or another palette). None when no row differs.
    const std::vector<RowBand>& find(const Screen& screen, std::span<std::uint8_t> shown,
                                     bool whole);

  private:
    int gap_;
    std::uint64_t revision_ = 0;
    std::vector<RowBand> bands_;
};

} // namespace rr
