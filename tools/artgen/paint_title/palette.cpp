#include "title.h"

namespace title {

namespace {

using art::Spread;

// Rows 1 to 3 of the nightfall scene's sky table: sunset, dusk, last light.
constexpr uint8_t DuskRows[3][29][3] = {
    {{0, 0, 31},   {1, 0, 31},   {4, 0, 32},   {7, 1, 33},   {10, 1, 34},  {13, 2, 35},
     {16, 3, 36},  {19, 4, 37},  {22, 5, 37},  {25, 5, 38},  {28, 6, 39},  {32, 7, 40},
     {35, 8, 41},  {38, 9, 42},  {41, 10, 43}, {43, 12, 43}, {44, 13, 42}, {45, 14, 41},
     {46, 15, 40}, {47, 16, 38}, {48, 18, 37}, {49, 19, 36}, {49, 20, 35}, {50, 21, 35},
     {51, 23, 34}, {52, 24, 33}, {53, 26, 33}, {54, 27, 32}, {55, 29, 32}},
    {{0, 0, 12},  {0, 0, 13},  {1, 0, 14},  {3, 0, 15},  {4, 0, 16},  {6, 0, 17},
     {8, 0, 18},  {11, 0, 19}, {13, 0, 20}, {15, 0, 21}, {18, 0, 22}, {21, 0, 23},
     {24, 0, 24}, {25, 0, 23}, {26, 0, 21}, {27, 0, 20}, {28, 0, 18}, {29, 0, 16},
     {30, 0, 14}, {31, 0, 12}, {32, 0, 9},  {33, 0, 7},  {34, 0, 4},  {35, 0, 1},
     {36, 0, 0},  {38, 3, 0},  {39, 6, 0},  {40, 10, 0}, {41, 14, 0}},
    {{0, 0, 0},  {0, 0, 0},  {1, 0, 0},  {2, 0, 0},  {3, 0, 0},  {3, 0, 0},  {4, 0, 0},  {5, 0, 0},
     {6, 0, 0},  {7, 0, 0},  {8, 0, 0},  {9, 0, 0},  {10, 0, 0}, {11, 0, 0}, {12, 0, 0}, {13, 0, 0},
     {14, 0, 0}, {15, 0, 0}, {15, 0, 0}, {16, 0, 0}, {17, 0, 0}, {18, 0, 0}, {19, 0, 0}, {20, 0, 0},
     {21, 0, 0}, {22, 0, 0}, {23, 0, 0}, {24, 0, 0}, {25, 0, 0}}};

} // namespace

art::Palette DayPalette() {
    art::Palette p{};
    // The moon's greys, faintly blue in the shadow and warm in the light.
    Spread(p, MoonGreyFirst, 4, {{19, 21, 28}, {34, 36, 42}, {48, 49, 53}, {62, 62, 59}});

    // Snow from the blue of its deepest shadows to the warm white of a crest
    // in the sun, in small steps, so that dithered between neighbours it
    // shades smoothly. It stays below the flakes' white, so that falling
    // snow shows over it, and keeps a blue lead over red that survives the
    // night's division of every level by four; only its two palest entries,
    // for small crest highlights, are warm.
    Spread(p, Snow,
           {{8, 9, 26},
            {14, 17, 35},
            {20, 25, 43},
            {28, 33, 49},
            {36, 41, 54},
            {43, 47, 58},
            {49, 52, 60},
            {55, 56, 59},
            {58, 58, 57}});
    // Rock: blue-violet in the shade, warm grey in the sun.
    Spread(p, NearRock,
           {{3, 3, 9}, {8, 9, 19}, {15, 15, 28}, {24, 23, 34}, {34, 31, 38}, {50, 46, 44}});
    Spread(p, MidRock, {{16, 20, 38}, {22, 27, 43}, {29, 34, 48}, {36, 40, 52}});
    Spread(p, MidSnow, {{24, 31, 49}, {33, 40, 55}, {42, 48, 59}, {52, 55, 61}});
    Spread(p, FarRange, {{26, 34, 52}, {36, 44, 57}, {46, 52, 61}, {50, 55, 62}});
    Spread(p, FirGreen, {{1, 4, 6}, {3, 10, 10}, {7, 17, 13}, {14, 25, 17}, {24, 34, 22}});
    Spread(p, Wood, {{6, 3, 3}, {17, 10, 6}, {30, 19, 11}, {40, 28, 17}});
    Spread(p, Forest, {{5, 11, 17}, {12, 20, 26}, {26, 35, 41}});
    p[Sparkle] = {63, 63, 63};

    // Logo: the chrome ramp, then outline, shadow, snow caps and icicles.
    Spread(p, LogoFirst, 16,
           {{2, 3, 14},
            {4, 8, 27},
            {8, 17, 41},
            {15, 30, 53},
            {26, 44, 61},
            {40, 55, 63},
            {54, 62, 63},
            {63, 63, 63}});
    p[LogoOutline] = {18, 27, 46};
    p[LogoShadow] = {1, 1, 6};
    Spread(p, LogoSnowFirst, LogoSnowCount, {{26, 32, 50}, {44, 50, 61}, {63, 63, 63}});
    Spread(p, IcicleFirst, IcicleCount, {{14, 30, 52}, {34, 52, 63}, {58, 63, 63}});
    Spread(p, LogoRedFirst, LogoRedCount, {{30, 2, 6}, {50, 8, 10}, {63, 26, 22}});

    // Lettering: gold from a dark rim to a pale highlight.
    Spread(p, LetteringFirst, 7, {{9, 3, 1}, {34, 15, 3}, {50, 32, 7}, {61, 48, 18}, {63, 61, 44}});

    // Night sky: the glow towards the horizon, then the stars.
    Spread(p, GlowFirst, GlowCount, {{0, 0, 3}, {3, 4, 13}, {9, 11, 24}});
    Spread(p, StarFirst, StarCount, {{10, 12, 22}, {26, 28, 40}, {46, 48, 56}, {63, 63, 63}});
    p[StarFirst + StarCount - 1] = {63, 58, 44}; // one warm star colour

    // Lamp light in the cabin windows, a shade under white, so that a flake
    // falling past them still shows.
    Spread(p, WindowFirst, 5, {{28, 14, 4}, {46, 26, 6}, {58, 40, 12}, {63, 54, 28}});
    // The lamp's light where it falls out of the windows onto the snow at
    // night (only the night picture shows it): warmer and a little brighter
    // than the night's snow around it, fading out from the wall.
    Spread(p, LampSpillFirst, LampSpillCount, {{19, 16, 14}, {27, 22, 16}, {35, 28, 17}});

    for (size_t i = 0; i < art::ScrollerFontRamp.size(); ++i)
        p[FontRampFirst + i] = art::ScrollerFontRamp[i];

    // The day sky, deep blue at the top to a pale haze at the horizon.
    Spread(p, SkyFirst, SkyCount,
           {{5, 14, 40}, {10, 22, 48}, {18, 32, 55}, {29, 43, 60}, {39, 51, 62}, {47, 56, 63}});
    p[White] = {63, 63, 63};
    return p;
}

art::Palette NightPalette(const art::Palette& day) {
    art::Palette p = day;
    for (int i = SkyFirst; i < SkyFirst + SkyCount; ++i) p[size_t(i)] = {0, 0, 0};
    return p;
}

std::vector<int> DuskSkyTable(const art::Palette& day) {
    std::vector<int> table;
    for (int j = 0; j < SkyCount; ++j) {
        const art::Rgb6& c = day[size_t(SkyFirst + j)];
        table.insert(table.end(), {c.r, c.g, c.b});
    }
    for (const auto& row : DuskRows)
        for (const auto& c : row) table.insert(table.end(), {c[0], c[1], c[2]});
    return table;
}

} // namespace title
