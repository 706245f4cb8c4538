// The title sequence's art: the palette plan, the two title pictures and the
// small images that the title scenes draw over them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "artlib.h"
#include "assets.h"
#include "scenes/title_layout.h"
#include "shared_colours.h"

namespace title {

// Palette entries with a fixed meaning through the whole title sequence.
constexpr int MoonGreyFirst = 1; // 1..4, and 5 black for the moon and the sleigh
constexpr int Silhouette = MoonEntriesLast;
constexpr int LandFirst = 16;             // 16..47: rock and snow of the near and middle ranges
constexpr int LogoFirst = 48;             // 48..63: the logo's chrome ramp
constexpr int FirFirst = 64;              // 64..71: the fir greens
constexpr int LetteringFirst = 72;        // 72..78: the script lettering
constexpr int NightFirst = NightSkyFirst; // 80..95: night sky only
constexpr int LogoExtraFirst = 96;        // 96..110: logo outline, snow caps, icicles
constexpr int WindowFirst = 111;          // 111..115: lamp light, never dimmed at night
constexpr int LampEdge = 114, LampMiddle = 115;           // the cabin's windows
constexpr int LampSpillFirst = 111, LampSpillCount = 3;   // their light on the night's snow
constexpr int FontRampFirst = art::ScrollerFontRampFirst; // 116..127: the scroller font's ramp
constexpr int SkyFirst = DaySkyFirst; // 128..156: the day sky, one entry per band
constexpr int SkyCount = DaySkyCount;
constexpr int White = FlakeColour;

// The landscape ramps, each listed darkest (most shadowed) first. The ones
// that are dithered over large areas lie below 192, where a lone pixel
// costs the picture's code one byte, not two.
using art::Ramp;
constexpr Ramp Snow{16, 16}; // the snowfield, the drifts and the near flanks' snow
constexpr Ramp NearRock{32, 12};
constexpr Ramp MidRock{44, 4};
constexpr Ramp FirGreen{64, 8};
constexpr Ramp MidSnow{157, 10};
constexpr Ramp FarRange{167, 9};
constexpr Ramp Forest{176, 6};
constexpr Ramp Wood{182, 6};
constexpr int Sparkle = 188; // a glint of the sun on the snow in front, below the falling snow

// The logo's entries besides its chrome ramp.
constexpr int LogoOutline = 96, LogoShadow = 97;
constexpr int LogoSnowFirst = 98, LogoSnowCount = 6;
constexpr int IcicleFirst = 104, IcicleCount = 4;
constexpr int LogoRedFirst = 108, LogoRedCount = 3;

// The night sky: a glow ramp from the black sky down to the horizon, then
// star brightnesses.
constexpr int GlowFirst = 80;
constexpr int GlowCount = 8;
constexpr int StarFirst = 88;
constexpr int StarCount = 8;

// Where the title scenes put things on the screen.
constexpr int Width = 320;
constexpr int Height = 200;
constexpr int SkyLastRow = SkySpanLastRow;
constexpr int LogoWidth = assets::LogoWidth, LogoHeight = assets::LogoHeight;
constexpr int LogoRight = LogoLeft + LogoWidth - 1;
constexpr int ClippedFirstRow =
    SkySpanFirstRow; // from here to SkyLastRow the logo shows only over sky
constexpr int MoonWidth = assets::MoonImageWidth, MoonHeight = assets::MoonImageHeight;
constexpr int LetteringWidth = assets::LetteringWidth, LetteringHeight = assets::LetteringHeight;
constexpr int LetteringInkTop = 96; // the screen row of the lettering's tallest tip
constexpr int SleighWidth = assets::SleighFramesWidth, SleighHeight = assets::SleighFramesHeight,
              SleighFrames = assets::SleighFramesCount;

art::Palette DayPalette();
// The night picture's palette: the day palette with the unused sky entries black.
art::Palette NightPalette(const art::Palette& day);
// The 348 numbers of the nightfall scene's sky table, row 0 from the day palette.
std::vector<int> DuskSkyTable(const art::Palette& day);

// The landscape of both pictures and the day sky over it.
art::IndexedImage PaintDay(const art::Palette& palette);
// The same landscape under a starry sky.
art::IndexedImage PaintNight(const art::IndexedImage& day, const art::Palette& palette);

art::IndexedImage PaintLogo(const art::Palette& palette);
art::IndexedImage PaintMoon(const art::Palette& palette);
// The sleigh's frames from their hand-made pixel map (a text file).
art::IndexedImage PaintSleigh(const art::Palette& palette, const std::string& mapPath);
// The script lettering, with the hand-pixelled ampersand and the hand-placed
// glints of their maps (text files).
art::IndexedImage PaintLettering(const art::Palette& palette, const std::string& ampersandPath,
                                 const std::string& glintsPath);

// Deterministic noise for the painters (hashes of lattice points, no global
// random state), values in -1..1 unless said otherwise.
double Hash01(int x, int y, uint32_t seed); // 0..1
double Noise1(double x, uint32_t seed);
double Noise2(double x, double y, uint32_t seed);
double Fbm1(double x, int octaves, uint32_t seed);
double Fbm2(double x, double y, int octaves, uint32_t seed);

using art::Bayer4;

} // namespace title
