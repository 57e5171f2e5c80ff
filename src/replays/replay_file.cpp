#include "replays/replay_file.hpp"

#include <array>
#include <cstring>
#include <string>

namespace rr {

namespace {

constexpr std::array<std::uint8_t, 4> magic{'R', 'R', 'P', 'L'};

// A key as one number: the arrows, Esc and Enter as 0 to 5, any other key as 6 (a
// character) or 7 (NUL and a scan code) with its byte after.
constexpr std::array<KeyCode, 6> common_keys{key_up,    key_down, key_left,
                                             key_right, key_esc,  key_enter};

// The bits of a double, and back.
std::uint64_t bits_of(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}
double double_of(std::uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

class Writer {
  public:
    void byte(std::uint8_t b) { out_.push_back(b); }
    void bytes(std::span<const std::uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }
    void varint(std::uint64_t v) {
        for (; v >= 0x80; v >>= 7) byte(static_cast<std::uint8_t>(v | 0x80));
        byte(static_cast<std::uint8_t>(v));
    }
    void signed_varint(std::int64_t v) {
        varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void key(const KeyCode& key, std::uint64_t frame_delta) {
        for (std::size_t i = 0; i < common_keys.size(); ++i)
            if (key == common_keys[i]) return varint(frame_delta * 8 + i);
        const bool extended = key.size == 2;
        varint(frame_delta * 8 + (extended ? 7 : 6));
        byte(static_cast<std::uint8_t>(key.chars[extended ? 1 : 0]));
    }
    std::vector<std::uint8_t> take() { return std::move(out_); }

  private:
    std::vector<std::uint8_t> out_;
};

class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}

    std::size_t left() const { return in_.size() - at_; }
    std::uint8_t byte() {
        if (at_ == in_.size()) throw ReplayError("damaged replay: cut short");
        return in_[at_++];
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 63; shift += 7) {
            const std::uint8_t b = byte();
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) return v;
        }
        throw ReplayError("damaged replay: a number too long");
    }
    // A count or a value no larger than `most`.
    std::int64_t bounded(std::uint64_t most, const char* what) {
        const std::uint64_t v = varint();
        if (v > most) throw ReplayError(std::string("damaged replay: ") + what + " out of range");
        return static_cast<std::int64_t>(v);
    }
    // A count of things at least a byte each: more than the bytes left means the file ends
    // too soon.
    std::int64_t count_of_bytes() {
        const std::uint64_t v = varint();
        if (v > left()) throw ReplayError("damaged replay: cut short");
        return static_cast<std::int64_t>(v);
    }
    std::int64_t signed_varint() {
        const std::uint64_t v = varint();
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    std::uint64_t u64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(byte()) << (8 * i);
        return v;
    }
    // A key and the frames since the one before it.
    std::pair<KeyCode, std::int64_t> key() {
        const std::int64_t v =
            bounded(8 * static_cast<std::uint64_t>(max_replay_frames) + 7, "a key's frame");
        const std::int64_t kind = v % 8;
        if (kind < 6) return {common_keys[kind], v / 8};
        const char c = static_cast<char>(byte());
        return {kind == 7 ? KeyCode::extended(c) : KeyCode::ascii(c), v / 8};
    }
    std::span<const std::uint8_t> bytes(std::size_t n) {
        if (n > left()) throw ReplayError("damaged replay: cut short");
        const auto part = in_.subspan(at_, n);
        at_ += n;
        return part;
    }

  private:
    std::span<const std::uint8_t> in_;
    std::size_t at_ = 0;
};

std::uint8_t checked(std::uint8_t v, std::uint8_t most, const char* what) {
    if (v > most) throw ReplayError(std::string("damaged replay: ") + what + " out of range");
    return v;
}

} // namespace

const char* outcome_name(ReplayOutcome outcome) {
    switch (outcome) {
    case ReplayOutcome::won:
        return "won";
    case ReplayOutcome::lost:
        return "lost";
    case ReplayOutcome::abandoned:
        break;
    }
    return "abandoned";
}

std::vector<std::uint8_t> encode_replay(const Replay& r) {
    Writer w;
    w.bytes(magic);
    w.byte(replay_format_version);
    w.varint(r.game_version.size());
    w.bytes({reinterpret_cast<const std::uint8_t*>(r.game_version.data()), r.game_version.size()});
    w.byte(static_cast<std::uint8_t>(r.outcome));
    w.varint(static_cast<std::uint64_t>(r.minutes));
    w.varint(static_cast<std::uint64_t>(r.hundredths));
    w.varint(static_cast<std::uint64_t>(r.speed));
    w.varint(static_cast<std::uint64_t>(r.hits));

    const ReplayStart& s = r.start;
    for (int i = 0; i < 3; ++i) w.byte(static_cast<std::uint8_t>(s.random_state >> (8 * i)));
    for (const Rgb6& c : s.palette) {
        w.byte(c.r);
        w.byte(c.g);
        w.byte(c.b);
    }
    w.byte(s.text_colour);
    w.varint(s.keys.size());
    for (const KeyCode& k : s.keys) w.key(k, 0);
    w.byte(s.sound_end ? 1 : 0);
    if (s.sound_end) w.u64(bits_of(*s.sound_end));
    w.varint(static_cast<std::uint64_t>(s.steady_base));
    w.varint(r.game_state.size());
    w.bytes(r.game_state);

    const ReplayStream& st = r.stream;
    w.varint(static_cast<std::uint64_t>(st.frames));
    w.varint(static_cast<std::uint64_t>(st.clock_reads));
    if (st.clock_reads > 0) {
        w.varint(static_cast<std::uint64_t>(st.first_tick));
        w.varint(st.tick_changes.size());
        // Most changes are one tick on, a few readings later: one byte.
        std::int64_t read = 0, tick = st.first_tick;
        for (const TickChange& c : st.tick_changes) {
            const bool one_on = c.tick == tick + 1;
            w.varint(static_cast<std::uint64_t>(c.read - read) * 2 + (one_on ? 0 : 1));
            if (!one_on) w.signed_varint(c.tick - tick);
            read = c.read;
            tick = c.tick;
        }
    }
    w.varint(st.steady.size());
    std::int64_t units = s.steady_base;
    for (const std::int64_t u : st.steady) {
        w.varint(static_cast<std::uint64_t>(u - units));
        units = u;
    }
    w.varint(st.keys.size());
    std::int64_t frame = 0;
    for (const TimedKey& k : st.keys) {
        w.key(k.key, static_cast<std::uint64_t>(k.frame - frame));
        frame = k.frame;
    }
    for (const std::uint64_t h : st.hashes) w.u64(h);
    w.u64(st.final_hash);
    return w.take();
}

Replay decode_replay(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > max_replay_bytes)
        throw ReplayError("not a replay: longer than " + std::to_string(max_replay_bytes) +
                          " bytes");
    if (bytes.size() < magic.size() || !std::equal(magic.begin(), magic.end(), bytes.begin()))
        throw ReplayError("not a replay: no replay header");
    Reader in(bytes.subspan(magic.size()));
    Replay r;
    const std::uint8_t version = in.byte();
    if (version != replay_format_version)
        throw ReplayError("replay of format " + std::to_string(version) + ": this game reads " +
                          std::to_string(replay_format_version));
    const auto game_version =
        in.bytes(static_cast<std::size_t>(in.bounded(32, "the game's version")));
    r.game_version.assign(game_version.begin(), game_version.end());
    r.outcome = static_cast<ReplayOutcome>(checked(in.byte(), 2, "the outcome"));
    r.minutes = static_cast<int>(in.bounded(999, "the minutes"));
    r.hundredths = static_cast<int>(in.bounded(5999, "the seconds"));
    r.speed = static_cast<int>(in.bounded(99, "the speed"));
    r.hits = static_cast<int>(in.bounded(99, "the hits"));

    ReplayStart& s = r.start;
    for (int i = 0; i < 3; ++i) s.random_state |= static_cast<std::uint32_t>(in.byte()) << (8 * i);
    for (Rgb6& c : s.palette) {
        c.r = checked(in.byte(), 63, "a palette entry");
        c.g = checked(in.byte(), 63, "a palette entry");
        c.b = checked(in.byte(), 63, "a palette entry");
    }
    s.text_colour = checked(in.byte(), 15, "the text colour");
    const std::int64_t waiting = in.bounded(KeyBuffer::capacity, "the keys waiting");
    for (std::int64_t i = 0; i < waiting; ++i) {
        const auto [key, delta] = in.key();
        if (delta != 0) throw ReplayError("damaged replay: a key waiting out of range");
        s.keys.push_back(key);
    }
    const std::uint8_t sounding = checked(in.byte(), 1, "the speaker");
    if (sounding) s.sound_end = double_of(in.u64());
    s.steady_base = in.bounded(std::uint64_t{1} << 52, "the steady clock");
    const auto game_state = in.bytes(static_cast<std::size_t>(in.count_of_bytes()));
    r.game_state.assign(game_state.begin(), game_state.end());

    ReplayStream& st = r.stream;
    st.frames = in.bounded(max_replay_frames, "the frames");
    // The game reads its clocks a few times a frame at most.
    const std::uint64_t most_reads = 16 * static_cast<std::uint64_t>(st.frames + 1);
    st.clock_reads = in.bounded(most_reads, "the clock's readings");
    if (st.clock_reads > 0) {
        st.first_tick = in.bounded(last_clock_tick, "a clock tick");
        const std::int64_t changes = in.count_of_bytes();
        std::int64_t read = 0, tick = st.first_tick;
        for (std::int64_t i = 0; i < changes; ++i) {
            const std::uint64_t v = in.varint();
            const std::uint64_t step = v / 2;
            if (step == 0 || step >= static_cast<std::uint64_t>(st.clock_reads - read))
                throw ReplayError("damaged replay: a clock reading out of range");
            read += static_cast<std::int64_t>(step);
            const std::int64_t delta = (v & 1) ? in.signed_varint() : 1;
            if (delta < -tick || delta > last_clock_tick - tick)
                throw ReplayError("damaged replay: a clock tick out of range");
            tick += delta;
            st.tick_changes.push_back({read, tick});
        }
    }
    const std::int64_t steady = in.count_of_bytes();
    if (static_cast<std::uint64_t>(steady) > most_reads)
        throw ReplayError("damaged replay: the steady readings out of range");
    std::int64_t units = s.steady_base;
    for (std::int64_t i = 0; i < steady; ++i) {
        units += in.bounded(std::uint64_t{1} << 32, "a steady reading");
        st.steady.push_back(units);
    }
    const std::int64_t keys = in.count_of_bytes();
    std::int64_t frame = 0;
    for (std::int64_t i = 0; i < keys; ++i) {
        const auto [key, delta] = in.key();
        frame += delta;
        if (frame >= st.frames) throw ReplayError("damaged replay: a key out of range");
        st.keys.push_back({frame, key});
    }
    const std::int64_t hashes = ReplayStream::hashes_for(st.frames);
    if (in.left() != 8 * static_cast<std::size_t>(hashes) + 8)
        throw ReplayError(in.left() < 8 * static_cast<std::size_t>(hashes) + 8
                              ? "damaged replay: cut short"
                              : "damaged replay: bytes after its end");
    for (std::int64_t i = 0; i < hashes; ++i) st.hashes.push_back(in.u64());
    st.final_hash = in.u64();
    return r;
}

} // namespace rr
