#include "board/names.hpp"

namespace rr::board {

bool valid_name(std::string_view name) {
    if (name.empty() || name.size() > max_name_length) return false;
    if (name.front() == ' ' || name.back() == ' ') return false;
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != ' ' && c != '-' && c != '_' && c != '.' && c != '\'')
            return false;
    }
    return true;
}

} // namespace rr::board
