#include "hosts/picture/changed_rows.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace rr {

namespace {

// The first and last columns in which two rows differ, if any: eight pixels a step, since
// most rows of most frames are the same.
std::optional<std::pair<int, int>> changed_span(const std::uint8_t* now, const std::uint8_t* was) {
    const auto word = [](const std::uint8_t* row, int i) {
        std::uint64_t w;
        std::memcpy(&w, row + 8 * i, 8);
        return w;
    };
    constexpr int words = screen_width / 8;
    int first = 0;
    while (first < words && word(now, first) == word(was, first)) ++first;
    if (first == words) return std::nullopt;
    int last = words - 1;
    while (word(now, last) == word(was, last)) --last;
    int left = 8 * first, right = 8 * last + 7;
    while (now[left] == was[left]) ++left;
    while (now[right] == was[right]) --right;
    return std::pair{left, right};
}

} // namespace

const std::vector<RowBand>& ChangedRows::find(const Screen& screen, std::span<std::uint8_t> shown,
                                              bool whole) {
    bands_.clear();
    const std::uint64_t since = revision_;
    revision_ = screen.revision();
    if (whole) {
        std::memcpy(shown.data(), screen.data(), shown.size());
        bands_.push_back({0, screen_height - 1, 0, screen_width - 1});
        return bands_;
    }
    if (screen.revision() == since) return bands_;
    for (int y = 0; y < screen_height; ++y) {
        if (screen.row_revision(y) <= since) continue;
        const std::uint8_t* now = screen.data() + y * screen_width;
        std::uint8_t* was = shown.data() + y * screen_width;
        const std::optional<std::pair<int, int>> changed = changed_span(now, was);
        if (!changed) continue;
        const auto [left, right] = *changed;
        std::memcpy(was + left, now + left, static_cast<std::size_t>(right - left + 1));
        if (!bands_.empty() && y - bands_.back().last <= gap_) {
            RowBand& band = bands_.back();
            band.last = y;
            band.left = std::min(band.left, left);
            band.right = std::max(band.right, right);
        } else {
            bands_.push_back({y, y, left, right});
        }
    }
    return bands_;
}

} // namespace rr
