// The equalizer's bars: where they stand, the notes that lift each, how a
// bar's level becomes its height, and the tile they are stacked from, which
// the equalizer picture holds; the facts that the scene uses and the
// picture is painted to fit.
#pragma once

#include <cstdint>

struct EqualizerBar {
    int left;    // screen column of the bar's left edge
    int lowNote; // the notes that lift it, both ends included
    int highNote;
};

constexpr int BarCount = 6;
constexpr EqualizerBar EqualizerBars[BarCount] = {
    {45, 12, 40}, {73, 25, 45}, {101, 40, 55}, {129, 50, 65}, {157, 65, 80}, {185, 70, 107},
};

// The tile: the picture holds it at (BarTileLeft, BarTileTop), where the
// scene cuts it out, on the background entry that shrinking bars are
// cleared with.
constexpr int BarTileWidth = 26, BarTileHeight = 18;
constexpr int BarTileLeft = 100, BarTileTop = 100;
constexpr uint8_t EqualizerBackground = 255;

// A note in a bar's range lifts a bar below LiftBelow by Lift, a pass
// takes one level away, and a bar of level l is l / LevelsPerRow rows tall:
// its tile's top row is TopAtHeightZero less that. The bars stand on
// BarFootRow, and no top rises above BarHighestTop.
constexpr int LevelsPerRow = 5;
constexpr uint8_t LiftBelow = 60;
constexpr uint8_t Lift = 160;
constexpr int TopAtHeightZero = 127;
constexpr int BarFootRow = TopAtHeightZero + BarTileHeight - 1;
constexpr int BarHighestTop = TopAtHeightZero - (LiftBelow - 1 + Lift) / LevelsPerRow;
