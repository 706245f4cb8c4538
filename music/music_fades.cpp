// Picture and music fading out together: the whole palette to black and the
// music volume from 100 to 0 in the same 101 frames, with the song either
// stepped here (song B, hook removed) or left to the timer tick (song A);
// and the music alone fading back in under song A.
#include <cmath>

#include "music/music.h"
#include "vga/video.h"

namespace {

constexpr int PaletteSize = 256;
constexpr uint8_t FullVolume = 100;
constexpr uint8_t FramesPerStep = 4;

// Start colours scaled by 256/100, so that a volume times a start value,
// shifted right by 8, is the faded component.
struct ScaledPalette {
    uint16_t red[PaletteSize];
    uint16_t green[PaletteSize];
    uint16_t blue[PaletteSize];
};

uint16_t Scaled(uint8_t component) {
    return uint16_t(std::lround(component / 100.0 * 256.0));
}

void ReadScaledPalette(ScaledPalette& start) {
    for (int i = 0; i < PaletteSize; ++i) {
        uint8_t red, green, blue;
        ReadColor(uint8_t(i), red, green, blue);
        start.red[i] = Scaled(red);
        start.green[i] = Scaled(green);
        start.blue[i] = Scaled(blue);
    }
}

// The frame's music volume and the palette at the same level.
void ShowLevel(const ScaledPalette& start, uint8_t volume) {
    SetMusicVolume(volume);
    for (int i = 0; i < PaletteSize; ++i)
        SetColor(uint8_t(i), uint8_t(uint16_t(volume * start.red[i]) >> 8),
                 uint8_t(uint16_t(volume * start.green[i]) >> 8),
                 uint8_t(uint16_t(volume * start.blue[i]) >> 8));
}

} // namespace

// The song steps on the 4th, 8th, ..., 100th frame, before that frame's
// retrace.
void FadeOutWithPolledMusic() {
    ScaledPalette start;
    ReadScaledPalette(start);
    uint8_t frame = 0;
    for (int volume = FullVolume; volume >= 0; --volume) {
        ++frame;
        WaitRetraceTicking(frame % FramesPerStep == 0);
        ShowLevel(start, uint8_t(volume));
    }
}

void FadeInMusic() {
    for (int volume = 0; volume <= FullVolume; ++volume) {
        SetMusicVolume(uint8_t(volume));
        WaitRetrace();
    }
}

void FadeOutWithMusic() {
    ScaledPalette start;
    ReadScaledPalette(start);
    for (int volume = FullVolume; volume >= 0; --volume) {
        WaitRetrace();
        ShowLevel(start, uint8_t(volume));
    }
}
