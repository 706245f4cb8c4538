// The music volume: the total level of every operator that the songs sound
// with, moved linearly from the voices' own levels (100) to the chip's
// greatest attenuation (0), leaving notes and envelopes alone.
#include "music/music.h"

namespace {

struct LevelRow {
    uint8_t reg;
    uint8_t base;    // total level at volume 100
    uint8_t kslBits; // key-scale level written along with the level
};

constexpr uint8_t MaxAttenuation = 63;
constexpr int MelodicChannels = 6;
constexpr uint8_t LevelGroup = 0x40;

// Modulator then carrier of channels 1 to 6, then the snare drum and the
// hi-hat; the drums' bases are swapped against their voices on purpose.
constexpr LevelRow LevelTable[14] = {
    {0x40, 17, 0x40}, {0x43, 21, 0x40}, {0x41, 17, 0x40}, {0x44, 21, 0x40}, {0x42, 28, 0x00},
    {0x45, 18, 0x80}, {0x48, 17, 0x40}, {0x4B, 21, 0x40}, {0x49, 40, 0x40}, {0x4C, 20, 0x00},
    {0x4A, 17, 0x40}, {0x4D, 21, 0x40}, {0x54, 25, 0x00}, {0x51, 20, 0x00},
};

// The row's register value; halves of a level round up.
uint8_t LevelValue(const LevelRow& row, int attenuation) {
    int level = (100 * row.base + (MaxAttenuation - row.base) * attenuation + 50) / 100;
    return uint8_t(row.kslBits + level);
}

} // namespace

void SetMusicVolume(uint8_t volume) {
    int attenuation = 100 - volume;
    for (int channel = 1; channel <= MelodicChannels; ++channel) {
        const LevelRow& modulator = LevelTable[2 * (channel - 1)];
        const LevelRow& carrier = LevelTable[2 * (channel - 1) + 1];
        OplWriteOperators(uint8_t(channel), LevelGroup, LevelValue(modulator, attenuation),
                          LevelValue(carrier, attenuation));
    }
    for (int row = 2 * MelodicChannels; row < 14; ++row)
        OplWrite(LevelTable[row].reg, LevelValue(LevelTable[row], attenuation));
}
