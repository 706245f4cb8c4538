// Palette fades over a range of entries, one step per retrace: in from
// black to the target palette, out from what the DAC shows to black.
#include <cmath>

#include "vga/video.h"

namespace {

// Per-entry increments of one fade; only entries first to last are used.
struct FadeIncrements {
    double red[256], green[256], blue[256];
};

uint8_t Nearest(double x) {
    return uint8_t(std::lround(x));
}

// Writes step s of a fade: each component is nearest(s x increment).
void WriteFadeStep(const FadeIncrements& inc, int s, int first, int last) {
    WaitRetrace();
    for (int i = first; i <= last; ++i)
        SetColor(uint8_t(i), Nearest(s * inc.red[i]), Nearest(s * inc.green[i]),
                 Nearest(s * inc.blue[i]));
}

} // namespace

void FadeIn(uint8_t steps, uint8_t first, uint8_t last) {
    FadeIncrements inc;
    for (int i = first; i <= last; ++i) {
        inc.red[i] = double(TargetRed[i]) / steps;
        inc.green[i] = double(TargetGreen[i]) / steps;
        inc.blue[i] = double(TargetBlue[i]) / steps;
    }
    for (int s = 0; s <= steps; ++s) WriteFadeStep(inc, s, first, last);
}

// The start colours are read from the DAC, so the fade works after any
// scene, whatever set the palette.
void FadeOut(int16_t steps, uint8_t first, uint8_t last) {
    FadeIncrements inc;
    for (int i = first; i <= last; ++i) {
        uint8_t r, g, b;
        ReadColor(uint8_t(i), r, g, b);
        inc.red[i] = double(r) / steps;
        inc.green[i] = double(g) / steps;
        inc.blue[i] = double(b) / steps;
    }
    for (int s = steps; s >= 0; --s) WriteFadeStep(inc, s, first, last);
}
