/*
 * A ring of keystrokes: push stores behind the newest, read takes the oldest.
 */
#include "keyboard.h"

namespace pc {

bool Keyboard::push(uint8_t code) {
    if (count_ == Capacity) return false;
    // With head_ 13 and count_ 4 the key wraps round to slot 2.
    keys_[size_t((head_ + count_) % Capacity)] = code;
    ++count_;
    return true;
}

uint8_t Keyboard::read() {
    if (count_ == 0) return 0;
    uint8_t code = keys_[size_t(head_)];
    head_ = (head_ + 1) % Capacity;
    --count_;
    if (code == EscCode) ++escapesRead_;
    return code;
}

} // namespace pc
