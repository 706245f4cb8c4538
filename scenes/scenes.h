// The eleven scenes of the show, in the order the driver calls them.
#pragma once

#include <cstdint>

#include "assets.h"
#include "scenes/credits_layout.h"
#include "scenes/equalizer_layout.h"
#include "scenes/middle_layout.h"
#include "scenes/title_layout.h"

void SnowfallScene(uint8_t count);
extern int16_t SwayTable[360]; // the flakes' sideways offset by angle in degrees
extern uint8_t SnowEscape;     // set once the snowfall has read Esc; never cleared

void NightfallScene();

// The sky on the mountain rows that the logo rises through: from the logo's
// left column, `lead` non-zero pixels, then `gap` pixels of sky.
struct SkySpan {
    uint16_t lead, gap;
};
extern SkySpan SkySpans[SkySpanLastRow + 1]; // rows SkySpanFirstRow on are measured
void LogoRiseScene();
void MoonriseScene();
void LetteringRevealScene();
void SleighScene();
void ScrollerScene();
void SpriteBounceScene();
void CheckerBallsScene();
void EqualizerScene();
void CreditsScene();

// The text scroller: its message (a length byte, then the characters), the
// Esc flag it sets and the characters of its font by glyph number, which
// BuildScrollAlphabet puts there.
constexpr int ScrollTextSize = sizeof assets::ScrollText;
extern uint8_t ScrollText[ScrollTextSize];
extern uint8_t ScrollEscape;
extern uint8_t ScrollAlphabet[assets::ScrollerGlyphsCount];
void BuildScrollAlphabet();
// Frames from the scene's start until the last column of a message (laid
// out as ScrollText) has scrolled off the left edge for the first time.
int ScrollerMessageFrames(const uint8_t* text);

// The sprite bounce: the sprite drawn over the background copy, the two
// palettes it moves between, the sine table of its path and its state.
struct PaletteComponents {
    uint8_t red[256];
    uint8_t green[256];
    uint8_t blue[256];
};
extern PaletteComponents SpritePalette;
extern PaletteComponents LogoPalette;
extern int16_t SineTable[360];
extern uint8_t MixLevel;
extern int16_t swingAngle;
extern int16_t bobAngle;
void DrawSprite(int16_t x, int16_t y, uint8_t cell, uint8_t opaque);
void LoadPalettePair();
void BuildSineTable();

// The checkered balls: the tables of the palette animation, built at scene
// start, and the animation for one cycle position.
extern int16_t StripeLevel[4];
extern uint8_t Ridge[BallPositions];
extern int16_t RidgeScaled[BallPositions];
void BuildBallTables();
void AnimateBalls(int16_t cycle);

// The equalizer's bar tile, cut from its picture.
extern uint8_t BarTile[BarTileHeight][BarTileWidth];

// The credits: the pages (26 of three 256-byte lines), the characters of
// the font's glyphs, the order of the flame frames, the glow of the text's
// colours, and one step of the page cycle.
constexpr int CreditsTextSize = sizeof assets::CreditsText;
// Each line of a page lies in a field of a length byte and 255 characters.
constexpr int CreditsLineField = 256;
constexpr int CreditsPageField = CreditsLinesPerPage * CreditsLineField;
constexpr int CreditsGlyphCount = assets::CreditsGlyphsCount;
extern uint8_t CreditsText[CreditsTextSize];
extern const uint8_t CreditsAlphabet[CreditsGlyphCount];
extern const uint8_t FlameSequence[10];
extern int16_t GlowLevel;
void CreditsStep();
// How many pixels a line (a length byte, then the characters) takes in the
// credits' font, the last glyph's gap column included.
int CreditsLineWidth(const uint8_t* line);
