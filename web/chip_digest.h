// A 64-bit FNV-1a digest of what the FM chip is fed and what it gives: its
// register writes with their times, and its samples. The web edition and
// the native build print it, so that a run can be compared across the two
// without moving millions of samples around.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "pc/clock.h"

namespace web {

class ChipDigest {
  public:
    void addSamples(const int16_t* samples, size_t count) {
        for (size_t i = 0; i < count; ++i) addBytes(uint16_t(samples[i]), 2);
        count_ += count;
    }
    void addWrite(pc::Time time, uint8_t reg, uint8_t value) {
        addBytes(uint64_t(time), 8);
        addBytes(reg, 1);
        addBytes(value, 1);
        ++count_;
    }
    // The digest and how many samples or writes went into it, as
    // "0123456789abcdef/N".
    std::string text() const {
        char out[48];
        std::snprintf(out, sizeof out, "%016llx/%lld", (unsigned long long)hash_,
                      (long long)count_);
        return out;
    }

  private:
    // The value's bytes, least significant first.
    void addBytes(uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i, value >>= 8) hash_ = (hash_ ^ (value & 0xFF)) * Prime;
    }

    static constexpr uint64_t Prime = 0x100000001b3;
    uint64_t hash_ = 0xcbf29ce484222325;
    int64_t count_ = 0;
};

} // namespace web
