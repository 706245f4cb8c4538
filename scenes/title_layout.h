// Where the title sequence's images stand on the screen and which palette
// entries its pictures keep for the scenes: the facts that the title
// scenes and the driver use and the title art is painted to fit.
#pragma once

#include <cstdint>

// The day sky: one entry per band from the top, which nightfall takes
// through dusk to black.
constexpr int DaySkyFirst = 128;
constexpr int DaySkyCount = 29;

// The night sky: the glow toward the horizon, then the stars. The driver
// clears it for the logo in screen bytes 0 to NightSkyLastByte, with entry
// 79 (which counts as sky, though it does not fade), and the moon rises
// over it, over the sky's black (0) and over its own entries: the moon's
// greys 1 to 4 and the black 5 of the moon's and the sleigh's silhouette.
constexpr uint8_t NightSkyFirst = 80;
constexpr uint8_t NightSkyLast = 95;
constexpr uint8_t NightSkyClearedFirst = 79;
constexpr uint16_t NightSkyLastByte = 38198;
constexpr uint8_t MoonEntriesLast = 5;

// The falling snow's colour, white in the day picture's palette.
constexpr uint8_t FlakeColour = 255;

// The logo's left column and the row its top comes to rest on. On rows
// SkySpanFirstRow to SkySpanLastRow the mountains stand in front of it, so
// there it shows only over the sky; SkySpanLastRow is the lowest row of sky.
constexpr int LogoLeft = 22;
constexpr int LogoTopRow = 40;
constexpr int SkySpanFirstRow = 75;
constexpr int SkySpanLastRow = 118;

// Where the moon comes to rest (its top-left corner) and where the
// greeting is drawn.
constexpr int MoonLeft = 80;
constexpr int MoonTop = 6;
constexpr int LetteringLeft = 140;
constexpr int LetteringTop = 91;
