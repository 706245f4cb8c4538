// What the sprite bounce and the checkered balls take from their pictures:
// the facts that the scenes use and the middle art is painted to fit.
#pragma once

#include <cstdint>

// The sprite bounce's picture holds the monogram's SpriteCellCount sizes
// in cells of SpriteSize x SpriteSize side by side in its top-left corner,
// on SpriteBackground; the lettering is shaded in the logo shades from
// FirstLogoShade on.
constexpr int SpriteSize = 24;
constexpr int SpriteCellCount = 5;
constexpr uint8_t SpriteBackground = 255;
constexpr uint8_t FirstLogoShade = 9;

// The checkered balls: a ball's surface is BallPositions position indices
// around, shown in two ranges of entries, the second half a stripe period
// behind the first, which makes the checkerboard. Each position's stripe
// class comes from StripeClass, and the red ridge peaks at BallRidgePeak.
constexpr int BallPositions = 112;
constexpr int BallRidgePeak = 55;
constexpr uint8_t BallFirstRange = 16;
constexpr uint8_t BallSecondRange = 128;
inline constexpr uint8_t StripeClass[16] = {1, 0, 0, 0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 3, 3, 2};
