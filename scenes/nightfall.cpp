// Day turns to night by palette alone: four blends of 256 frames each dim
// the landscape (first with a red cast, at last to a cool quarter) while
// the sky passes through three dusk gradients to black.
#include <cstring>

#include "assets.h"
#include "scenes/scenes.h"
#include "vga/video.h"

namespace {

constexpr int SkyFirst = DaySkyFirst;
constexpr int SkyEntries = DaySkyCount;
constexpr int SkyLast = SkyFirst + SkyEntries - 1;
constexpr int DuskRowBytes = SkyEntries * 3;
constexpr int BlendFrames = 256;

using Palette = uint8_t[256][3];

// Entries the scene writes; the others (the moon's greys, the logo, the
// lettering, the scroller's colours) keep their day colours at night.
bool Blended(int i) {
    return (i >= 16 && i <= 47) || (i >= 64 && i <= 71) || i >= 128;
}

// The palette at the end of step k: the landscape divided per channel, the
// sky from dusk row k, black at the last step.
void BuildTarget(const Palette& initial, const uint8_t* dusk, int k, Palette& target) {
    static constexpr int ExtraDivisor[5] = {0, 1, 2, 3, 0};
    int blueGreenDivisor = k + ExtraDivisor[k];
    for (int i = 0; i < 256; ++i) {
        target[i][0] = uint8_t(initial[i][0] / k);
        target[i][1] = uint8_t(initial[i][1] / blueGreenDivisor);
        target[i][2] = uint8_t(initial[i][2] / blueGreenDivisor);
    }
    for (int i = SkyFirst; i <= SkyLast; ++i)
        for (int c = 0; c < 3; ++c)
            target[i][c] = k < 4 ? dusk[k * DuskRowBytes + 3 * (i - SkyFirst) + c] : 0;
}

// One blend from `from` to `target`: value = target + floor(s x D / 256)
// for s = 255 down to 0, so the last frame is exactly the target.
void Blend(const Palette& from, const Palette& target) {
    int16_t delta[256][3];
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) delta[i][c] = int16_t(from[i][c] - target[i][c]);
    for (int s = BlendFrames - 1; s >= 0; --s) {
        WaitRetrace();
        for (int i = 0; i < 256; ++i) {
            if (!Blended(i)) continue;
            uint8_t v[3];
            for (int c = 0; c < 3; ++c) v[c] = uint8_t(target[i][c] + ((s * delta[i][c]) >> 8));
            SetColor(uint8_t(i), v[0], v[1], v[2]);
        }
    }
}

} // namespace

void NightfallScene() {
    uint8_t dusk[sizeof assets::DuskSkyTable];
    std::memcpy(dusk, assets::DuskSkyTable, sizeof dusk);
    Palette initial, from, target;
    for (int i = 0; i < 256; ++i)
        ReadColor(uint8_t(i), initial[i][0], initial[i][1], initial[i][2]);
    std::memcpy(target, initial, sizeof target);
    for (int k = 1; k <= 4; ++k) {
        std::memcpy(from, target, sizeof from);
        BuildTarget(initial, dusk, k, target);
        Blend(from, target);
    }
}
