// The checkered balls: a picture whose ball surfaces are painted in two
// ranges of 112 entries, one per position around a ball, alternating from
// one band of latitude to the next. Cycling stripes through both ranges, half
// a period apart, runs the checkerboard around the balls, while the colours
// swing between blue and black and red and yellow. The scene plays song B to
// its end.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "assets.h"
#include "music/music.h"
#include "scenes/scenes.h"
#include "vga/video.h"

int16_t StripeLevel[4];
uint8_t Ridge[BallPositions];
int16_t RidgeScaled[BallPositions];

namespace {

constexpr int Positions = BallPositions; // around a ball, and the colour swing's period
constexpr int Middle = BallRidgePeak;    // the position where the ridge peaks
constexpr uint8_t FirstBand = BallFirstRange;
constexpr uint8_t SecondBand = BallSecondRange;

void SetWholePalette(const uint8_t* rgb) {
    for (int i = 0; i < 256; ++i) SetColor(uint8_t(i), rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
}

void ReadTargetPalette() {
    for (int i = 0; i < 256; ++i)
        ReadColor(uint8_t(i), TargetRed[i], TargetGreen[i], TargetBlue[i]);
}

// The green and blue of stripe class s at position i, for the swing A.
void SetStripe(uint8_t entry, uint8_t red, int s, int i, int swing) {
    int green = 21 * s - StripeLevel[s] * std::abs(Middle - i) / 256;
    int blue = StripeLevel[s] * swing / 256;
    SetColor(entry, red, uint8_t(green), uint8_t(blue));
}

// The picture is decoded while black, its animated entries already at
// cycle position 1, then faded in to that.
void SetUpCheckerBalls() {
    std::memcpy(WorkBuffer, assets::BallsPicture, sizeof assets::BallsPicture);
    BlackOutColors(0, 255);
    std::memset(Screen, 0, ScreenBytes);
    BuildBallTables();
    SetWholePalette(WorkBuffer);
    AnimateBalls(1);
    ReadTargetPalette();
    BlackOutColors(0, 255);
    DecodePicture();
    FadeIn(63, 0, 255);
}

} // namespace

void BuildBallTables() {
    for (int s = 0; s < 4; ++s) StripeLevel[s] = int16_t(std::round(21.0 * s / 56 * 256));
    for (int i = 0; i < Positions; ++i) {
        Ridge[i] = uint8_t(63 - std::round(1.125 * std::abs(Middle - i)));
        RidgeScaled[i] = int16_t(std::round(Ridge[i] / 56.0 * 256));
    }
}

// Red is strongest at cycle 55 and blue at 0 and 111; the second range takes
// the stripes half a period later, which makes the checkerboard.
void AnimateBalls(int16_t cycle) {
    int swing = std::abs(Middle - cycle);
    for (int i = 0; i < Positions; ++i) {
        uint8_t red = uint8_t(Ridge[i] - RidgeScaled[i] * swing / 256);
        SetStripe(uint8_t(FirstBand + i), red, StripeClass[(i + cycle) % 16], i, swing);
        SetStripe(uint8_t(SecondBand + i), red, StripeClass[(i + cycle + 8) % 16], i, swing);
    }
}

void CheckerBallsScene() {
    SetUpCheckerBalls();
    FinaleFlag = 1;
    uint8_t escape = 0;
    int16_t cycle = 0;
    uint8_t tick = 0;
    for (;;) {
        if (++cycle == Positions) cycle = 0;
        AnimateBalls(cycle);
        if (++tick == 4) tick = 0;
        WaitRetraceTicking(tick == 0);
        if (PollEscape()) escape = 1;
        // Esc is acted on right after a music step, so that the fade's own
        // steps stay four frames apart from the scene's.
        if ((escape == 1 && tick == 0) || SongEnded == 1) break;
    }
    if (escape == 1)
        FadeOutWithPolledMusic();
    else
        FadeOut(63, 0, 255);
}
