#include "replays/state_hash.hpp"

namespace rr {

namespace {

constexpr std::uint64_t prime1 = 0x9E3779B185EBCA87;
constexpr std::uint64_t prime2 = 0xC2B2AE3D27D4EB4F;

std::uint64_t word_at(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}

std::uint64_t mix(std::uint64_t lane, std::uint64_t word) {
    const std::uint64_t v = lane + word * prime2;
    return ((v << 31) | (v >> 33)) * prime1;
}

} // namespace

StateHash& StateHash::add(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* p = bytes.data();
    std::size_t n = bytes.size();
    length_ += n;
    for (; n >= 32; n -= 32, p += 32)
        for (int i = 0; i < 4; ++i) lanes_[i] = mix(lanes_[i], word_at(p + 8 * i));
    // The tail, zero-padded, goes to the first lane; the length tells it apart.
    if (n > 0) {
        std::uint8_t tail[32] = {};
        for (std::size_t i = 0; i < n; ++i) tail[i] = p[i];
        for (std::size_t i = 0; i * 8 < n; ++i) lanes_[0] = mix(lanes_[0], word_at(tail + 8 * i));
    }
    return *this;
}

std::uint64_t StateHash::value() const {
    std::uint64_t h = length_ * prime1;
    for (const std::uint64_t lane : lanes_) h = mix(h, lane);
    h ^= h >> 33;
    h *= prime2;
    return h ^ (h >> 29);
}

StateHash& add_screen(StateHash& hash, const Screen& screen) {
    hash.add({screen.data(), static_cast<std::size_t>(screen_width * screen_height)});
    std::uint8_t palette[16 * 3];
    for (int i = 0; i < 16; ++i) {
        palette[3 * i] = screen.palette()[i].r;
        palette[3 * i + 1] = screen.palette()[i].g;
        palette[3 * i + 2] = screen.palette()[i].b;
    }
    return hash.add(palette);
}

} // namespace rr
