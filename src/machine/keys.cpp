/*
 * A ring buffer that hands keys back in the order they came.
 */
#include "machine/keys.hpp"

namespace rr {

bool KeyBuffer::push(KeyCode key) {
    if (count_ == capacity) return false;
    // With head_ at 14 and one key held, this wraps to slot 0.
    keys_[(head_ + count_) % capacity] = key;
    ++count_;
    return true;
}

KeyCode KeyBuffer::pop() {
    if (count_ == 0) return key_none;
    const KeyCode key = keys_[head_];
    head_ = (head_ + 1) % capacity;
    --count_;
    return key;
}

} // namespace rr
