// Colours that the pictures of more than one generator hold. The scroller
// draws its font in the title pictures' palette, so the title palette keeps
// the font's ice-chrome ramp in the entries the font strip uses.
#pragma once

#include <array>

#include "indexed_png.h"

namespace art {

// The ice-chrome ramp, darkest first (6-bit levels). Its first two entries
// are the glyphs' steel rim: darker than the face, yet greyer and lighter
// than the scroller band's darkest stripes, so it parts from every stripe.
constexpr int IceRampFirst = 116;
constexpr std::array<Rgb6, 12> IceRamp = {{{14, 17, 27},
                                           {20, 24, 34},
                                           {10, 16, 30},
                                           {14, 23, 38},
                                           {19, 31, 45},
                                           {25, 39, 51},
                                           {32, 46, 56},
                                           {39, 52, 60},
                                           {46, 57, 62},
                                           {53, 61, 63},
                                           {59, 63, 63},
                                           {63, 63, 58}}};

} // namespace art
