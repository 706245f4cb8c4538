// The sprite bounce: a 24 x 24 monogram circles a slanted logo, large and
// in front on its way down, small and behind it on its way up, where the
// logo tints it like glass. The logo's visibility and the tint come from the
// palette alone, which the scene moves between two stored palettes.
#include <cmath>
#include <cstring>
#include <numbers>

#include "assets.h"
#include "music/music.h"
#include "scenes/scenes.h"
#include "vga/video.h"

PaletteComponents SpritePalette;
PaletteComponents LogoPalette;
int16_t SineTable[360];
uint8_t MixLevel;
int16_t swingAngle;
int16_t bobAngle;

namespace {

constexpr int CellBytes = SpriteSize * SpriteSize;
constexpr int CellCount = SpriteCellCount;

constexpr uint8_t SkipPixel = 0;
constexpr uint8_t BackgroundPixel = SpriteBackground;

constexpr uint8_t FullMix = 63; // the sprite palette: the logo is black
constexpr uint8_t HalfMix = 30; // where the logo's fade-in stops
constexpr uint16_t FadeInFrame = 600;
constexpr uint16_t FadeOutFrame = 1600;

enum State : uint8_t { Hold, LogoFadingIn, LogoFadingOut };

// Per entry and component, (sprite - logo) x 256 / 63 in 8.8 fixed point,
// so that level 63 gives the sprite palette and level 0 the logo palette.
struct PaletteDeltas {
    int16_t red[256];
    int16_t green[256];
    int16_t blue[256];
};
PaletteDeltas MixDelta;

// The cells lie side by side in the picture's top-left corner; they move to
// StagingBuffer and leave black behind.
void CutOutCells() {
    for (int c = 0; c < CellCount; ++c)
        for (int i = 0; i < SpriteSize; ++i)
            for (int j = 0; j < SpriteSize; ++j) {
                uint8_t& pixel = Screen[i * ScreenWidth + SpriteSize * c + j];
                StagingBuffer[c * CellBytes + i * SpriteSize + j] = pixel;
                pixel = 0;
            }
}

// Integer division truncates toward zero, as the deltas need.
void ComputeMixDeltas() {
    for (int i = 0; i < 256; ++i) {
        MixDelta.red[i] = int16_t((SpritePalette.red[i] - LogoPalette.red[i]) * 256 / 63);
        MixDelta.green[i] = int16_t((SpritePalette.green[i] - LogoPalette.green[i]) * 256 / 63);
        MixDelta.blue[i] = int16_t((SpritePalette.blue[i] - LogoPalette.blue[i]) * 256 / 63);
    }
}

void StoreSpritePalette() {
    for (int i = 0; i < 256; ++i) {
        WorkBuffer[3 * i] = SpritePalette.red[i];
        WorkBuffer[3 * i + 1] = SpritePalette.green[i];
        WorkBuffer[3 * i + 2] = SpritePalette.blue[i];
    }
}

uint8_t Mix(uint8_t logo, int16_t delta) {
    return uint8_t(logo + (int16_t(MixLevel * delta) >> 8));
}

void SetMixedPalette() {
    for (int i = 0; i < 256; ++i)
        SetColor(uint8_t(i), Mix(LogoPalette.red[i], MixDelta.red[i]),
                 Mix(LogoPalette.green[i], MixDelta.green[i]),
                 Mix(LogoPalette.blue[i], MixDelta.blue[i]));
}

int16_t NextAngle(int16_t angle) {
    return angle == 359 ? 0 : angle + 1;
}

// Where the path turns, the sprite changes sides of the logo; on the way
// between, the cell grows or shrinks with the side it is on. At the turning
// points y stays for an odd number of frames, so the flag ends flipped once.
void TurnSprite(int16_t y, uint8_t& front, uint8_t& cell) {
    if (y == 59 || y == 138) front = 1 - front;
    if (y == 59) cell = 2;
    if (y == 63) cell = front == 0 ? 3 : 1;
    if (y == 68) cell = front == 0 ? 4 : 0;
    if (y == 138) cell = 2;
    if (y == 134) cell = front == 0 ? 3 : 1;
    if (y == 129) cell = front == 0 ? 4 : 0;
}

void SetUpSpriteBounce() {
    FadeInMusic();
    BlackOutColors(0, 255);
    std::memcpy(WorkBuffer, assets::SpritePicture, sizeof assets::SpritePicture);
    DecodePicture();
    CutOutCells();
    LoadPalettePair();
    ComputeMixDeltas();
    StoreSpritePalette();
    LoadTargetPalette();
    FadeIn(63, 0, 255);
    std::memcpy(WorkBuffer, Screen, ScreenBytes);
    BuildSineTable();
}

} // namespace

void DrawSprite(int16_t x, int16_t y, uint8_t cell, uint8_t opaque) {
    const uint8_t* pixels = StagingBuffer + cell * CellBytes;
    for (int i = 0; i < SpriteSize; ++i)
        for (int j = 0; j < SpriteSize; ++j) {
            uint8_t s = pixels[i * SpriteSize + j];
            int px = x + j, py = y + i;
            if (s == SkipPixel || px < 0 || px >= ScreenWidth || py < 0 || py >= ScreenHeight)
                continue;
            int offset = py * ScreenWidth + px;
            uint8_t b = WorkBuffer[offset];
            if (s == BackgroundPixel)
                Screen[offset] = b;
            else if (b < FirstLogoShade || opaque == 1)
                Screen[offset] = s;
            else
                Screen[offset] = uint8_t(8 * s + b + 15); // sprite colour s seen through shade b
        }
}

void LoadPalettePair() {
    std::memcpy(WorkBuffer, assets::PalettePair, sizeof assets::PalettePair);
    const uint8_t* sprite = WorkBuffer + assets::SpritePaletteOffset;
    const uint8_t* logo = WorkBuffer + assets::LogoPaletteOffset;
    for (int i = 0; i < 256; ++i) {
        SpritePalette.red[i] = sprite[3 * i];
        SpritePalette.green[i] = sprite[3 * i + 1];
        SpritePalette.blue[i] = sprite[3 * i + 2];
        LogoPalette.red[i] = logo[3 * i];
        LogoPalette.green[i] = logo[3 * i + 1];
        LogoPalette.blue[i] = logo[3 * i + 2];
    }
}

// 256 x sin + 256, with the angles where the sine is 0, 1/2 or 1 fixed so
// that the top of the path is 511, not 512: y then never passes 59 and the
// sprite changes sides once per turning point.
void BuildSineTable() {
    for (int a = 0; a < 360; ++a)
        SineTable[a] = int16_t(std::trunc(256 * std::sin(a * std::numbers::pi / 180) + 256));
    constexpr struct {
        int angle;
        int16_t value;
    } Fixed[] = {{0, 256},   {30, 384},  {90, 511}, {150, 384},
                 {180, 256}, {210, 128}, {270, 0},  {330, 127}};
    for (const auto& f : Fixed) SineTable[f.angle] = f.value;
}

void SpriteBounceScene() {
    SetUpSpriteBounce();
    swingAngle = 0;
    bobAngle = 0;
    MixLevel = FullMix;
    uint16_t frame = 0;
    State state = Hold;
    uint8_t front = 0, cell = 4, escape = 0;
    for (;;) {
        if (bobAngle % 2 == 0) swingAngle = NextAngle(swingAngle);
        bobAngle = NextAngle(bobAngle);
        int16_t x = int16_t(248 - SineTable[swingAngle] * 100 / 256);
        int16_t y = int16_t(138 - SineTable[bobAngle] * 40 / 256);
        TurnSprite(y, front, cell);
        DrawSprite(x, int16_t(y - x / 6), cell, front);
        if (PollEscape()) escape = 1;
        ++frame;
        if (frame == FadeInFrame) state = LogoFadingIn;
        if (escape == 1 || frame == FadeOutFrame) state = LogoFadingOut;
        if (bobAngle % 10 == 0) {
            if (state == LogoFadingIn) --MixLevel;
            if (state == LogoFadingOut && MixLevel < FullMix) ++MixLevel;
            if (MixLevel == HalfMix) state = Hold;
            SetMixedPalette();
        }
        WaitRetrace();
        if (state == LogoFadingOut && MixLevel == FullMix) return;
    }
}
