// The credits: a candle whose flame flickers and burns it down, a figure
// waving one arm, and over them the credit pages, three centred lines each.
// The images use palette entries 0 to 127 only; a text pixel flips bit 7 of
// the pixel under it, and entries 128 to 255 repeat the images' colours
// pulled toward red by the glow level, so a page glows up and fades away
// without a second buffer. The last page lets song A play to its end.
#include <cstring>

#include "assets.h"
#include "music/music.h"
#include "scenes/scenes.h"
#include "vga/video.h"

uint8_t CreditsText[CreditsTextSize];
const uint8_t CreditsAlphabet[CreditsGlyphCount] = {
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O',
    'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', 143, 142, 153, // Å Ä Ö
};
const uint8_t FlameSequence[10] = {1, 0, 2, 4, 3, 0, 1, 3, 4, 2};
int16_t GlowLevel;

namespace {

constexpr int Colours = CreditsImageColours;
constexpr uint8_t TextMark = CreditsTextMark;

// CreditsData, as it lies in WorkBuffer.
constexpr int GlyphsOffset = assets::CreditsGlyphsOffset;
constexpr int GlyphWidth = assets::CreditsGlyphsWidth, GlyphHeight = assets::CreditsGlyphsHeight;
constexpr int FlamesOffset = assets::CreditsFlamesOffset;
constexpr int FlameWidth = assets::CreditsFlamesWidth, FlameHeight = assets::CreditsFlamesHeight;
constexpr int CandleOffset = assets::CreditsCandleOffset;
constexpr int CandleWidth = assets::CreditsCandleWidth, CandleHeight = assets::CreditsCandleHeight;
constexpr int ArmsOffset = assets::CreditsArmsOffset;
constexpr int ArmWidth = assets::CreditsArmsWidth, ArmHeight = assets::CreditsArmsHeight;
constexpr int FigureOffset = assets::CreditsFigureOffset;
constexpr int FigureWidth = assets::CreditsFigureWidth, FigureHeight = assets::CreditsFigureHeight;
constexpr int WidthsOffset = assets::CreditsWidthsOffset;
const uint8_t* const CreditsWidths = WorkBuffer + WidthsOffset;
const uint8_t* const DeliveredWidths = assets::CreditsData + WidthsOffset;

// Where the pieces stand on the screen.
constexpr int CandleLeft = CreditsCandleLeft, CandleTop = CreditsCandleTop;
constexpr int FigureLeft = CreditsFigureLeft, FigureTop = CreditsFigureTop;
constexpr int ArmLeft = CreditsArmLeft, ArmTop = CreditsArmTop;
constexpr int FlameLeft = CreditsFlameLeft, FlameTop = CreditsFlameTop;
// The flame sinks a row every 60 passes; the song ends long before it
// would leave the screen, but it is held on the screen all the same.
constexpr int PassesPerDrop = 60;
constexpr int MaxFlameDrop = ScreenHeight - FlameTop - FlameHeight;

// The text, as the credits text holds it: each line in a 256-byte field.
constexpr int LinesPerPage = CreditsLinesPerPage, LineField = CreditsLineField;
constexpr int PageField = CreditsPageField;
constexpr int TextTop = CreditsTextTop, LineSpacing = CreditsLineSpacing;
constexpr int SpaceWidth = CreditsSpaceWidth;
constexpr int16_t LastPage = 25;

// The page cycle: the glow rises for 62 passes, holds one and falls for 62,
// and the page is removed at level 0, 126 passes after it was drawn.
constexpr int16_t GlowRiseEnd = 62, GlowFallStart = 64, GlowFallEnd = 125, PagePasses = 126;
constexpr int GlowRed = CreditsGlowRed, GlowGreen = CreditsGlowGreen, GlowBlue = CreditsGlowBlue;
constexpr int GlowSteps = 63;
constexpr int FramesPerPass = 4;

// The scene's variables, shared by CreditsScene and CreditsStep.
uint8_t baseRed[Colours], baseGreen[Colours], baseBlue[Colours];
int16_t deltaRed[Colours], deltaGreen[Colours], deltaBlue[Colours];
int16_t pageIndex;
int16_t fadeCounter;
int flameStep;
int armFrame;
bool armRising;
int passCounter;
int flameDrop;
bool escFlag;

int GlyphOf(uint8_t character) {
    for (int g = 0; g < CreditsGlyphCount; ++g)
        if (CreditsAlphabet[g] == character) return g;
    return 0; // every character of the table is a space or in the alphabet
}

int LineWidth(const uint8_t* line, const uint8_t* widths) {
    int width = 0;
    for (int i = 1; i <= line[0]; ++i)
        width += line[i] == ' ' ? SpaceWidth : widths[GlyphOf(line[i])] + 1;
    return width;
}

void FlipGlyph(int glyph, int left, int top) {
    const uint8_t* cell = WorkBuffer + GlyphsOffset + glyph * GlyphWidth * GlyphHeight;
    for (int r = 0; r < GlyphHeight; ++r)
        for (int c = 0; c < CreditsWidths[glyph]; ++c)
            if (cell[r * GlyphWidth + c]) Screen[(top + r) * ScreenWidth + left + c] ^= TextMark;
}

// Adding and subtracting 128 modulo 256 both flip bit 7, so one routine
// draws a page and removes it again, leaving the picture as it was.
void FlipPageText(int page) {
    for (int l = 0; l < LinesPerPage; ++l) {
        const uint8_t* line = CreditsText + page * PageField + l * LineField;
        int x = CreditsTextCentre - LineWidth(line, CreditsWidths) / 2;
        for (int i = 1; i <= line[0]; ++i) {
            if (line[i] == ' ') {
                x += SpaceWidth;
                continue;
            }
            int glyph = GlyphOf(line[i]);
            FlipGlyph(glyph, x, TextTop + LineSpacing * l);
            x += CreditsWidths[glyph] + 1;
        }
    }
}

// Entries 128 to 255 at the current glow level, in 8.8 fixed point.
void WriteGlowPalette() {
    for (int i = 0; i < Colours; ++i)
        SetColor(uint8_t(Colours + i),
                 uint8_t(baseRed[i] + (int16_t(GlowLevel * deltaRed[i]) >> 8)),
                 uint8_t(baseGreen[i] + (int16_t(GlowLevel * deltaGreen[i]) >> 8)),
                 uint8_t(baseBlue[i] + (int16_t(GlowLevel * deltaBlue[i]) >> 8)));
}

// An image copied as it is, with no regard to the text.
void CopyImage(const uint8_t* image, int width, int height, int left, int top) {
    for (int r = 0; r < height; ++r)
        std::memcpy(Screen + (top + r) * ScreenWidth + left, image + r * width, size_t(width));
}

// An animation frame replaces the last one completely, and a pixel under
// text keeps its mark.
void DrawMarked(const uint8_t* image, int width, int height, int left, int top) {
    for (int r = 0; r < height; ++r) {
        uint8_t* row = Screen + (top + r) * ScreenWidth + left;
        for (int c = 0; c < width; ++c)
            row[c] = uint8_t(image[r * width + c] | (row[c] & TextMark));
    }
}

void DrawArmAndFlame() {
    DrawMarked(WorkBuffer + ArmsOffset + armFrame * ArmWidth * ArmHeight, ArmWidth, ArmHeight,
               ArmLeft, ArmTop);
    DrawMarked(WorkBuffer + FlamesOffset + FlameSequence[flameStep] * FlameWidth * FlameHeight,
               FlameWidth, FlameHeight, FlameLeft, FlameTop + flameDrop);
}

int16_t DeltaToward(int glow, uint8_t base) {
    return int16_t((glow - base) * 256 / GlowSteps); // integer division truncates toward zero
}

// The base palette, its glow deltas, and the fade target: the images'
// colours in both halves, so the text is invisible as the picture comes up.
void LoadCreditsPalette() {
    for (int i = 0; i < Colours; ++i) {
        baseRed[i] = WorkBuffer[3 * i];
        baseGreen[i] = WorkBuffer[3 * i + 1];
        baseBlue[i] = WorkBuffer[3 * i + 2];
        deltaRed[i] = DeltaToward(GlowRed, baseRed[i]);
        deltaGreen[i] = DeltaToward(GlowGreen, baseGreen[i]);
        deltaBlue[i] = DeltaToward(GlowBlue, baseBlue[i]);
        TargetRed[i] = TargetRed[Colours + i] = baseRed[i];
        TargetGreen[i] = TargetGreen[Colours + i] = baseGreen[i];
        TargetBlue[i] = TargetBlue[Colours + i] = baseBlue[i];
    }
}

void ResetSceneVariables() {
    pageIndex = -1;
    fadeCounter = 0;
    GlowLevel = 0;
    flameStep = 0;
    armFrame = 0;
    armRising = true;
    passCounter = 0;
    flameDrop = 0;
    escFlag = false;
}

void SetUpCredits() {
    BlackOutColors(0, 255);
    std::memset(Screen, 0, ScreenBytes);
    std::memcpy(WorkBuffer, assets::CreditsData, sizeof assets::CreditsData);
    LoadCreditsPalette();
    ResetSceneVariables();
    CopyImage(WorkBuffer + CandleOffset, CandleWidth, CandleHeight, CandleLeft, CandleTop);
    CopyImage(WorkBuffer + FigureOffset, FigureWidth, FigureHeight, FigureLeft, FigureTop);
    DrawArmAndFlame();
    FadeIn(63, 0, 255);
}

// Frames 1, 2, 3, 4, 3, 2, 1, 0, 1, ...
void WaveArm() {
    armFrame += armRising ? 1 : -1;
    if (armFrame == 4) armRising = false;
    if (armFrame == 0) armRising = true;
}

void BurnCandle() {
    if (++passCounter < PassesPerDrop) return;
    passCounter = 0;
    if (flameDrop < MaxFlameDrop) ++flameDrop;
}

} // namespace

void CreditsStep() {
    if (fadeCounter == 0 && pageIndex < LastPage) {
        ++pageIndex;
        if (pageIndex == LastPage) FinaleFlag = 1;
        FlipPageText(pageIndex);
    }
    fadeCounter = int16_t(fadeCounter + 1);
    if (fadeCounter >= 1 && fadeCounter <= GlowRiseEnd) ++GlowLevel;
    if (fadeCounter >= GlowFallStart && fadeCounter <= GlowFallEnd) --GlowLevel;
    if (fadeCounter == PagePasses && pageIndex < LastPage) {
        fadeCounter = 0;
        FlipPageText(pageIndex);
    }
    if (pageIndex < LastPage) WriteGlowPalette();
}

void CreditsScene() {
    SetUpCredits();
    do {
        flameStep = (flameStep + 1) % 10;
        CreditsStep();
        WaveArm();
        BurnCandle();
        DrawArmAndFlame();
        for (int frame = 0; frame < FramesPerPass; ++frame) WaitRetrace();
        if (PollEscape()) escFlag = true;
    } while (!escFlag && SongEnded != 1);
    if (SongEnded == 1) {
        // Song A stops being driven before the chip is silenced, so the
        // tick cannot key a note on again.
        pc::SetInterruptVector(pc::TimerTickVector, OldTimerVector);
        MusicSilence();
        FadeOut(63, 0, 255);
    }
    if (escFlag) FadeOutWithMusic();
}

// Measured with the delivered font, which the scene copies to WorkBuffer.
int CreditsLineWidth(const uint8_t* line) {
    return LineWidth(line, DeliveredWidths);
}
