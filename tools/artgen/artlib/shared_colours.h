// Colours that the pictures of more than one generator hold. The scroller
// draws its font in the title pictures' palette, so the title palette keeps
// the font's ramp in the entries the font strip uses.
#pragma once

#include <array>

#include "indexed_png.h"

namespace art {

// The scroller font's gold-chrome ramp, darkest first (6-bit levels). Its
// first entry is the glyphs' outline: a dark warm brown that parts from
// every stripe of the blue band, the black notch included; the next is the
// deep shadow, then the face from a dark amber to a white highlight.
constexpr int ScrollerFontRampFirst = 116;
constexpr std::array<Rgb6, 12> ScrollerFontRamp = {{{24, 8, 2},
                                                    {36, 16, 3},
                                                    {42, 20, 3},
                                                    {48, 26, 4},
                                                    {54, 32, 6},
                                                    {58, 39, 8},
                                                    {61, 45, 12},
                                                    {63, 50, 17},
                                                    {63, 54, 24},
                                                    {63, 58, 33},
                                                    {63, 61, 44},
                                                    {63, 63, 56}}};

} // namespace art
