// The BIOS keyboard buffer: room for 15 keystrokes, filled by the front end
// (typed keys or a key script) and emptied by the program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pc {

class Keyboard {
  public:
    static constexpr int Capacity = 15;
    static constexpr uint8_t EscCode = 27;

    // Adds a key (its character code); a full buffer drops it, as the BIOS
    // does, and says so.
    bool push(uint8_t code);
    bool available() const { return count_ > 0; }
    // The oldest key, removed from the buffer; 0 when none is waiting.
    uint8_t read();
    int count() const { return count_; }
    void clear() { head_ = count_ = 0; }
    // How many Esc keys (code 27) the program has read: the front ends
    // tell by it that a scene waiting for Esc has been given one.
    int64_t escapesRead() const { return escapesRead_; }

  private:
    std::array<uint8_t, Capacity> keys_{};
    int head_ = 0;
    int count_ = 0;
    int64_t escapesRead_ = 0;
};

} // namespace pc
