// Helpers of the music tests: the chip's register writes as a list, and
// independent models of what the music routines should write.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <vector>

#include "music/music.h"
#include "pc/machine.h"

namespace music_testing {

struct Write {
    int reg;
    int value;
    bool operator==(const Write&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Write& w) {
    char text[16];
    std::snprintf(text, sizeof text, "%02Xh:=%02Xh", w.reg, w.value);
    return out << text;
}

using Writes = std::vector<Write>;

inline Writes& operator+=(Writes& a, const Writes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Records every register write the chip receives while it lives.
class ChipLog {
  public:
    explicit ChipLog(pc::Machine& machine) : machine_(machine) {
        machine.opl().setWriteSink([this](pc::Time, uint8_t reg, uint8_t value) {
            writes.push_back({reg, value});
        });
    }
    ~ChipLog() { machine_.opl().setWriteSink(nullptr); }
    ChipLog(const ChipLog&) = delete;
    ChipLog& operator=(const ChipLog&) = delete;

    // The writes recorded so far, which are then forgotten.
    Writes take() {
        Writes taken;
        taken.swap(writes);
        return taken;
    }

    Writes writes;

  private:
    pc::Machine& machine_;
};

// The level registers in the order the volume writes them, with each
// one's total level at full volume and its key-scale-level bits.
struct LevelRegister {
    int reg, base, ksl;
};
inline constexpr LevelRegister LevelRegisters[14] = {
    {0x40, 17, 0x40}, {0x43, 21, 0x40}, {0x41, 17, 0x40}, {0x44, 21, 0x40}, {0x42, 28, 0x00},
    {0x45, 18, 0x80}, {0x48, 17, 0x40}, {0x4B, 21, 0x40}, {0x49, 40, 0x40}, {0x4C, 20, 0x00},
    {0x4A, 17, 0x40}, {0x4D, 21, 0x40}, {0x54, 25, 0x00}, {0x51, 20, 0x00},
};

inline bool IsLevelRegister(int reg) {
    for (const LevelRegister& r : LevelRegisters)
        if (r.reg == reg) return true;
    return false;
}

// What a volume call writes: the level moves from the base to 63 in
// floating point and rounds halves up.
inline Writes ModelVolume(int volume) {
    Writes w;
    for (const LevelRegister& r : LevelRegisters) {
        double level = r.base + (63 - r.base) * (100 - volume) / 100.0;
        w.push_back({r.reg, r.ksl + int(level + 0.5)});
    }
    return w;
}

// What one position of a melodic track writes on channel c (1 to 6).
inline Writes ModelNote(int c, int b) {
    static constexpr int FNumbers[12] = {344, 365, 387, 410, 434, 460,
                                         487, 516, 547, 580, 614, 651};
    int a = 0xA0 + c - 1, keyReg = 0xB0 + c - 1;
    if (b == 0) return {{a, 0x00}, {keyReg, 0x20}};
    int n = b >= 127 ? b - 127 : b;
    if (n == 0) return {{a, 0x58}, {keyReg, 0x1D}, {keyReg, 0x00}};
    int f = FNumbers[(n - 12) % 12], block = (n - 12) / 12;
    Writes w = {{a, f & 0xFF}, {keyReg, 0x20 | block << 2 | f >> 8}};
    if (b >= 127) w.push_back({keyReg, 0x00});
    return w;
}

inline bool IsHit(int b) {
    return b != 0 && b != 127;
}

// What a step writes when the channels play position `melodic` of the
// loaded song and the drums read position `drums`.
inline Writes ModelStep(int melodic, int drums) {
    Writes w;
    for (int c = 1; c <= 6; ++c) w += ModelNote(c, Tracks[c - 1][melodic]);
    int rhythm = 0x20 + (IsHit(Tracks[7][drums]) ? 8 : 0) + (IsHit(Tracks[9][drums]) ? 1 : 0);
    w.push_back({0xBD, rhythm});
    return w;
}

} // namespace music_testing
