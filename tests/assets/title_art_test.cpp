// Checks the title sequence's art against what the title scenes rely on:
// which palette entries each picture may use, where the sky lies, the shape
// of the sky that the logo rises through, and the size budgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "assets.h"
#include "indexed_png.h"
#include "picture_code.h"
#include "scenes/title_layout.h"

namespace {

constexpr int W = 320;
constexpr int SkyFirst = DaySkyFirst, SkyLast = DaySkyFirst + DaySkyCount - 1;
constexpr int NightFirst = NightSkyFirst, NightLast = NightSkyLast;
constexpr int ClearEnd = NightSkyLastByte;
constexpr int LogoRight = LogoLeft + assets::LogoWidth - 1;

bool DaySky(int v) {
    return v >= SkyFirst && v <= SkyLast;
}
bool NightSky(int v) {
    return v >= NightFirst && v <= NightLast;
}

// Brightness as a viewer sees it, 0..255, of a palette entry's 6-bit levels.
double Luma(const art::Rgb6& c) {
    auto level8 = [](int v) { return (v * 255 + 31) / 63; };
    return 0.299 * level8(c.r) + 0.587 * level8(c.g) + 0.114 * level8(c.b);
}

art::IndexedImage Load(const std::string& name) {
    return art::ReadIndexedPng(std::string(FROSTNIGHT_SOURCE_DIR) + "/assets/title/" + name);
}

class TitleArt : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        day = Load("day.png");
        night = Load("night.png");
        logo = Load("logo.png");
        moon = Load("moon.png");
        sleigh = Load("sleigh.png");
        lettering = Load("lettering.png");
    }
    static inline art::IndexedImage day, night, logo, moon, sleigh, lettering;

    // The night picture after the driver clears the sky for the logo.
    static std::vector<uint8_t> ClearedNight() {
        std::vector<uint8_t> screen = night.pixels;
        for (int i = 0; i <= ClearEnd; ++i)
            if (screen[size_t(i)] >= NightSkyClearedFirst && screen[size_t(i)] <= NightLast)
                screen[size_t(i)] = 0;
        return screen;
    }
};

TEST_F(TitleArt, ImagesHaveTheirSizes) {
    struct Case {
        const art::IndexedImage* image;
        int width, height;
    };
    for (const Case& c : {Case{&day, 320, 200}, Case{&night, 320, 200}, Case{&logo, 262, 69},
                          Case{&moon, 52, 44}, Case{&sleigh, 141, 7}, Case{&lettering, 135, 60}}) {
        EXPECT_EQ(c.image->width, c.width);
        EXPECT_EQ(c.image->height, c.height);
    }
}

TEST_F(TitleArt, DaySkyLiesInTheUpperRowsInBandsTopToBottom) {
    std::array<int, 29> firstRow, lastRow;
    firstRow.fill(1000), lastRow.fill(-1);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < W; ++x) {
            int v = day.at(x, y);
            if (!DaySky(v)) continue;
            ASSERT_LE(y, 118) << "sky pixel at " << x << "," << y;
            firstRow[size_t(v - SkyFirst)] = std::min(firstRow[size_t(v - SkyFirst)], y);
            lastRow[size_t(v - SkyFirst)] = std::max(lastRow[size_t(v - SkyFirst)], y);
        }
    for (int j = 0; j < 29; ++j) {
        ASSERT_GE(lastRow[size_t(j)], 0) << "sky entry " << SkyFirst + j << " unused";
        EXPECT_LE(lastRow[size_t(j)] - firstRow[size_t(j)], 8) << "entry " << SkyFirst + j;
        if (j > 0) {
            EXPECT_GT(firstRow[size_t(j)], firstRow[size_t(j - 1)]);
        }
    }
    // every column's sky starts at the top row
    for (int x = 0; x < W; ++x) EXPECT_TRUE(DaySky(day.at(x, 0))) << "column " << x;
}

TEST_F(TitleArt, DaySkyGradientIsSmooth) {
    for (int j = SkyFirst + 1; j <= SkyLast; ++j) {
        const art::Rgb6 &a = day.palette[size_t(j - 1)], &b = day.palette[size_t(j)];
        EXPECT_LE(std::abs(a.r - b.r), 3) << "entry " << j;
        EXPECT_LE(std::abs(a.g - b.g), 3) << "entry " << j;
        EXPECT_LE(std::abs(a.b - b.b), 3) << "entry " << j;
        EXPECT_GE(b.r + b.g + b.b, a.r + a.g + a.b) << "brighter towards the horizon, entry " << j;
    }
}

// The bands do not step: across the open sky, where the logo rises, the
// mean entry of a row grows from one row to the next by well under a
// band's step, as the band edges are dithered.
TEST_F(TitleArt, DaySkyBandEdgesAreDithered) {
    double previous = SkyFirst;
    for (int y = 0; y < 75; ++y) {
        double sum = 0;
        for (int x = LogoLeft; x <= LogoRight; ++x) sum += day.at(x, y);
        double mean = sum / (LogoRight - LogoLeft + 1);
        EXPECT_GE(mean, previous) << "row " << y;
        EXPECT_LE(mean - previous, 0.6) << "a step at row " << y;
        previous = mean;
    }
}

TEST_F(TitleArt, EachPictureUsesOnlyItsEntries) {
    auto landscape = [](int v) {
        return (v >= 16 && v <= 47) || (v >= 64 && v <= 71) || (v >= 157 && v <= 254);
    };
    for (int i = 0; i < 64000; ++i) {
        int d = day.pixels[size_t(i)], n = night.pixels[size_t(i)];
        ASSERT_TRUE(DaySky(d) || landscape(d) || d == 114 || d == 115)
            << "day pixel " << i << " is " << d;
        ASSERT_TRUE(NightSky(n) || n == 0 || landscape(n) || (n >= 111 && n <= 115))
            << "night pixel " << i << " is " << n;
    }
}

// The cabin's windows are lamp light (114 and 115, which the dusk never
// dims) already by day, so that they glow on through the nightfall instead
// of lighting up at the cut to the night picture, which shows them alike.
TEST_F(TitleArt, CabinWindowsAreLampLightByDayAndNight) {
    int lamp = 0;
    for (int i = 0; i < 64000; ++i) {
        int d = day.pixels[size_t(i)];
        if (d != 114 && d != 115) continue;
        ++lamp;
        EXPECT_EQ(night.pixels[size_t(i)], d) << "pixel " << i;
        EXPECT_TRUE(i / W >= 125 && i / W <= 141 && i % W >= 100 && i % W <= 135)
            << "lamp light off the cabin at " << i % W << "," << i / W;
    }
    EXPECT_GE(lamp, 8);
    EXPECT_GT(Luma(day.palette[115]), Luma(day.palette[114]));
}

// At night the lamp light falls out of the windows onto the snow in front
// of the cabin, in the entries that the dusk never dims (111 to 113), in
// the night picture only: warm, and brighter than the snow it lies on as
// the dusk leaves that snow (each level divided by four).
TEST_F(TitleArt, NightSnowCatchesTheLampLight) {
    int spill = 0;
    for (int i = 0; i < 64000; ++i) {
        int n = night.pixels[size_t(i)], d = day.pixels[size_t(i)];
        if (n < 111 || n > 113) continue;
        ++spill;
        int x = i % W, y = i / W;
        EXPECT_TRUE(y >= 142 && y <= 146 && x >= 100 && x <= 135)
            << "off the cabin at " << x << "," << y;
        ASSERT_TRUE(d >= 16 && d <= 31) << "not on the snow at " << x << "," << y;
        const art::Rgb6 &c = night.palette[size_t(n)], &snow = day.palette[size_t(d)];
        art::Rgb6 dusk{uint8_t(snow.r / 4), uint8_t(snow.g / 4), uint8_t(snow.b / 4)};
        EXPECT_GT(Luma(c), Luma(dusk) + 8) << "at " << x << "," << y;
        EXPECT_GT(c.r, c.b) << "entry " << n;
    }
    EXPECT_GE(spill, 20);
}

// The lamp light is a soft spill, not a mat laid on the snow: under each
// window it narrows row by row away from the wall, and its two outermost
// rows are scattered pixels with snow between them.
TEST_F(TitleArt, LampLightBreaksUpIntoTheSnow) {
    auto spill = [&](int x, int y) { return night.at(x, y) >= 111 && night.at(x, y) <= 113; };
    for (int left : {100, 118}) {
        std::vector<int> counts;
        for (int y = 142; y <= 146; ++y) {
            int n = 0;
            for (int x = left; x < left + 18; ++x) n += spill(x, y);
            if (n > 0) counts.push_back(n);
        }
        ASSERT_GE(counts.size(), 3u) << "window at " << left;
        for (size_t i = 1; i < counts.size(); ++i)
            EXPECT_LE(counts[i], counts[i - 1]) << "window at " << left << ", row " << i;
        for (int y = 142 + int(counts.size()) - 2; y < 142 + int(counts.size()); ++y)
            for (int x = left; x < left + 17; ++x)
                EXPECT_FALSE(spill(x, y) && spill(x + 1, y)) << "flat light at " << x << "," << y;
    }
}

TEST_F(TitleArt, NightPictureIsTheDayLandscapeUnderANightSky) {
    int different = 0;
    for (int i = 0; i < 64000; ++i) {
        int d = day.pixels[size_t(i)], n = night.pixels[size_t(i)];
        if (DaySky(d))
            EXPECT_TRUE(n == 0 || NightSky(n)) << "pixel " << i;
        else if (d != n)
            ++different;
        if (NightSky(n)) {
            EXPECT_LE(i, ClearEnd) << "night-sky colour below the sky at " << i;
        }
    }
    EXPECT_LE(different, 40);
}

TEST_F(TitleArt, PalettesDifferOnlyInEntries112To156) {
    for (int i = 0; i < 256; ++i)
        if (i < 112 || i > 156) {
            EXPECT_EQ(day.palette[size_t(i)], night.palette[size_t(i)]) << i;
        }
}

TEST_F(TitleArt, SharedPaletteEntriesHoldTheirColours) {
    const int ramp[12][3] = {{24, 8, 2},   {36, 16, 3},  {42, 20, 3},  {48, 26, 4},
                             {54, 32, 6},  {58, 39, 8},  {61, 45, 12}, {63, 50, 17},
                             {63, 54, 24}, {63, 58, 33}, {63, 61, 44}, {63, 63, 56}};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(day.palette[size_t(116 + i)],
                  (art::Rgb6{uint8_t(ramp[i][0]), uint8_t(ramp[i][1]), uint8_t(ramp[i][2])}))
            << "entry " << 116 + i;
    EXPECT_EQ(day.palette[255], (art::Rgb6{63, 63, 63}));
    EXPECT_EQ(day.palette[0], (art::Rgb6{0, 0, 0}));
    EXPECT_EQ(day.palette[5], (art::Rgb6{0, 0, 0}));
}

TEST_F(TitleArt, SkyThatTheLogoRisesThroughIsOneStretchPerRow) {
    std::vector<uint8_t> s = ClearedNight();
    auto px = [&](int x, int y) { return s[size_t(y * W + x)]; };
    for (int y = 0; y < 75; ++y)
        for (int x = LogoLeft; x <= LogoRight; ++x)
            ASSERT_EQ(px(x, y), 0) << "not sky above the mountains at " << x << "," << y;
    int previousGap = 262;
    for (int y = 75; y <= 118; ++y) {
        int x = LogoLeft;
        while (x <= LogoRight && px(x, y) != 0) ++x;
        int gapStart = x;
        while (x <= LogoRight && px(x, y) == 0) ++x;
        int gap = x - gapStart;
        while (x <= LogoRight && px(x, y) != 0) ++x;
        EXPECT_GT(x, LogoRight) << "sky broken in two on row " << y;
        EXPECT_LE(gap, previousGap) << "sky widens again on row " << y;
        previousGap = gap;
    }
    for (int x = LogoLeft; x <= LogoRight; ++x) EXPECT_NE(px(x, 119), 0) << "column " << x;
}

// Lets 150 flakes fall over the day picture as the snowfall does (each a
// white pixel that falls and sways by its number's rule, restarting at the
// top until frame 1000, then parked as it passes its limit), with a few
// different random columns, and checks that on every frame at least 95% of
// the flakes on the screen stand off what they cover by 20/255 in luma.
TEST_F(TitleArt, FallingSnowShowsOverThePicture) {
    std::array<int, 360> sway;
    for (int a = 0; a < 360; ++a) sway[size_t(a)] = int(10 * std::sin(a * 3.14159265358979 / 180));
    const double white = Luma(day.palette[255]);
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        auto below = [&](int m) { return int(random() % unsigned(m)); };
        struct Flake {
            int x, y, phase;
        };
        std::vector<Flake> flakes;
        for (int i = 0; i < 150; ++i) {
            int x = below(320);
            flakes.push_back({x, below(180), 0});
        }
        int d = 1, worstFrame = 0;
        double worst = 1.0;
        for (int frame = 1;; ++frame) {
            d = d % 5 + 1;
            int shown = 0, faint = 0;
            for (int i = 1; i <= 150; ++i) {
                Flake& f = flakes[size_t(i - 1)];
                if (i % d == 0 && f.y < 200) ++f.y;
                f.phase = (f.phase + i % d) % 360;
                int o = f.y * W + f.x + sway[size_t(f.phase)];
                if (o < 0 || o >= 64000) continue;
                ++shown;
                faint += white - Luma(day.palette[day.pixels[size_t(o)]]) < 20.0;
            }
            if (shown > 0 && 1.0 - double(faint) / shown < worst)
                worst = 1.0 - double(faint) / shown, worstFrame = frame;
            bool left = false;
            for (int i = 1; i <= 150; ++i) {
                Flake& f = flakes[size_t(i - 1)];
                if (f.y > 165 + 5 * (i % 5)) f.x = below(320), f.y = frame > 1000 ? 200 : 0;
                left |= f.y != 200;
            }
            if (!left) break;
        }
        EXPECT_GE(worst, 0.95) << "seed " << seed << ", frame " << worstFrame;
    }
}

// Once risen, the logo's letters (its face, outline and shadow; not the
// icicles hanging below) lie wholly over sky where the near flanks meet it.
TEST_F(TitleArt, LogoAtRestShowsWholeAboveTheNearFlanks) {
    const int icicleFirst = 104, icicleLast = 107;
    for (auto [first, last] : {std::pair{22, 60}, std::pair{250, 283}})
        for (int x = first; x <= last; ++x)
            for (int y = 0; y < 69; ++y) {
                int v = logo.at(x - LogoLeft, y);
                if (v == 0 || (v >= icicleFirst && v <= icicleLast)) continue;
                EXPECT_TRUE(DaySky(day.at(x, 40 + y))) << "letter hidden at " << x << "," << 40 + y;
            }
}

// At night every landscape level is divided by four; the large bright
// (snow) areas must still read as cool moonlight, blue two levels or more
// above red. Small warm highlights are allowed.
TEST_F(TitleArt, NightSnowStaysCool) {
    int bright = 0, cool = 0;
    for (uint8_t v : day.pixels) {
        if (DaySky(v) || Luma(day.palette[v]) < 150) continue;
        const art::Rgb6& c = day.palette[v];
        ++bright;
        cool += c.b / 4 >= c.r / 4 + 2;
    }
    ASSERT_GT(bright, 10000);
    EXPECT_GE(double(cool) / bright, 0.95);
}

// The snowfield in front (rows 125 to 199) is shaded, not one flat tone:
// its snow (entries 16 to 31) spans a wide range of brightness, at least
// six of its tones each cover a good share of it, and its shadows are
// bluer than its lit snow.
TEST_F(TitleArt, SnowfieldIsShadedInManyTonesWithBlueShadows) {
    std::array<int, 16> count{};
    std::vector<double> lumas;
    for (int y = 125; y < 200; ++y)
        for (int x = 0; x < W; ++x) {
            int v = day.at(x, y);
            if (v < 16 || v > 31) continue;
            ++count[size_t(v - 16)];
            lumas.push_back(Luma(day.palette[size_t(v)]));
        }
    ASSERT_GT(lumas.size(), 15000u);
    std::sort(lumas.begin(), lumas.end());
    EXPECT_GE(lumas[lumas.size() * 19 / 20] - lumas[lumas.size() / 20], 80.0);
    int tones = 0, darkest = -1, lightest = -1;
    for (int i = 0; i < 16; ++i)
        if (count[size_t(i)] * 50 >= int(lumas.size())) {
            ++tones;
            lightest = 16 + i;
            if (darkest < 0) darkest = 16 + i;
        }
    EXPECT_GE(tones, 6);
    ASSERT_GE(darkest, 0);
    auto blueLead = [&](int v) { return day.palette[size_t(v)].b - day.palette[size_t(v)].r; };
    EXPECT_GE(blueLead(darkest), blueLead(lightest) + 8);
}

// The rock of the two tall peaks (entries 32 to 43) is faces and ledges,
// not vertical strips: across the columns it changes to snow and back no
// more often than down the rows, and each peak shows lit rock (the upper
// half of the ramp) as well as rock in shade.
TEST_F(TitleArt, TallPeaksAreFacetsNotStrips) {
    auto rock = [](int v) { return v >= 32 && v <= 43; };
    struct Peak {
        int left, right, top, bottom;
    };
    for (const Peak& p : {Peak{0, 21, 40, 92}, Peak{286, 319, 36, 100}}) {
        int across = 0, down = 0, lit = 0, shaded = 0;
        for (int y = p.top; y < p.bottom; ++y)
            for (int x = p.left; x <= p.right; ++x) {
                int v = day.at(x, y);
                if (DaySky(v)) continue;
                if (rock(v)) (v >= 38 ? lit : shaded)++;
                if (x < p.right && !DaySky(day.at(x + 1, y)) && rock(v) != rock(day.at(x + 1, y)))
                    ++across;
                if (y + 1 < p.bottom && !DaySky(day.at(x, y + 1)) &&
                    rock(v) != rock(day.at(x, y + 1)))
                    ++down;
            }
        EXPECT_LE(across, down * 13 / 10) << "peak at column " << p.left;
        int all = lit + shaded;
        ASSERT_GT(all, 300) << "peak at column " << p.left;
        EXPECT_GE(lit * 5, all) << "peak at column " << p.left;
        EXPECT_GE(shaded * 5, all) << "peak at column " << p.left;
    }
}

TEST_F(TitleArt, LandscapeHasNoBlackPixelsInTheCopiedRows) {
    std::vector<uint8_t> s = ClearedNight();
    for (int i = 0; i < 40000; ++i)
        if (!DaySky(day.pixels[size_t(i)])) {
            EXPECT_NE(s[size_t(i)], 0) << "pixel " << i;
        }
}

TEST_F(TitleArt, MoonAndSleighCrossOpenSky) {
    for (int y = 6; y <= 49; ++y)
        for (int x = 80; x <= 131; ++x) EXPECT_TRUE(DaySky(day.at(x, y))) << x << "," << y;
}

TEST_F(TitleArt, NoPictureUsesTheScrollerStripeEntries) {
    for (const art::IndexedImage* img : {&day, &night})
        for (uint8_t v : img->pixels) ASSERT_FALSE(v >= 6 && v <= 15) << int(v);
}

TEST_F(TitleArt, PicturesFitTheirBudgets) {
    EXPECT_LE(art::SmallestBlobSize(day), 28399u);
    EXPECT_LE(art::SmallestBlobSize(night), 28892u);
}

TEST_F(TitleArt, LogoUsesItsEntriesAndEmptyEdgeRows) {
    int landscapeShades = 0;
    for (int y = 0; y < 69; ++y)
        for (int x = 0; x < 262; ++x) {
            int v = logo.at(x, y);
            if (y == 0 || y == 68) {
                ASSERT_EQ(v, 0) << "edge row " << y;
            }
            if (v == 43 || v == 46 || v == 47) {
                ++landscapeShades;
                continue;
            }
            ASSERT_TRUE(v == 0 || (v >= 48 && v <= 63) || (v >= 96 && v <= 110)) << v;
        }
    EXPECT_LE(landscapeShades, 8);
}

// The logo keeps its day colours at night, over a black sky that turns to
// a navy glow towards the mountains: the letters' edge (what borders the
// background or the drop shadow) must stand off both, so that the dark
// lower halves do not melt into the sky.
TEST_F(TitleArt, LogoEdgeStandsOffTheNightSky) {
    double glow = 0;
    for (int i = 80; i <= 87; ++i) glow = std::max(glow, Luma(logo.palette[size_t(i)]));
    int edge = 0;
    for (int y = 1; y < 68; ++y)
        for (int x = 1; x < 261; ++x) {
            int v = logo.at(x, y);
            if (v == 0 || v == 97) continue;
            bool borders = false;
            for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                int n = logo.at(x + dx, y + dy);
                borders |= n == 0 || n == 97;
            }
            if (!borders) continue;
            ++edge;
            EXPECT_GE(Luma(logo.palette[size_t(v)]), glow + 30) << "edge at " << x << "," << y;
        }
    EXPECT_GE(edge, 1000);
}

// The letters' faces (the chrome ramp, 48 to 63) have a rim of reflected
// light: where a face pixel borders the outline, the shadow or the clear
// background it is a middle blue or lighter, so that the dark lower halves
// keep their shape against the night sky.
TEST_F(TitleArt, LogoFacesHaveALightRim) {
    const double rim = Luma(logo.palette[55]);
    int edge = 0;
    for (int y = 1; y < 68; ++y)
        for (int x = 1; x < 261; ++x) {
            int v = logo.at(x, y);
            if (v < 48 || v > 63) continue;
            bool borders = false;
            for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                int n = logo.at(x + dx, y + dy);
                borders |= n == 0 || n == 96 || n == 97;
            }
            if (!borders) continue;
            ++edge;
            EXPECT_GE(Luma(logo.palette[size_t(v)]), rim) << "dark edge at " << x << "," << y;
        }
    EXPECT_GE(edge, 1000);
}

// Icicles hang in the open: no letter lies under one in its column, and
// none hangs between two stems close by (as under the bar of an H).
TEST_F(TitleArt, LogoIciclesHangInTheOpen) {
    auto face = [&](int x, int y) {
        int v = x < 0 || x >= 262 ? 0 : int(logo.at(x, y));
        return v >= 48 && v <= 63;
    };
    int icicles = 0;
    for (int y = 0; y < 69; ++y)
        for (int x = 0; x < 262; ++x) {
            int v = logo.at(x, y);
            if (v < 104 || v > 107) continue;
            ++icicles;
            for (int below = y + 1; below < 69; ++below)
                EXPECT_FALSE(face(x, below)) << "letter under the icicle at " << x << "," << y;
            bool left = false, right = false;
            for (int d = 1; d <= 7; ++d) left |= face(x - d, y), right |= face(x + d, y);
            EXPECT_FALSE(left && right) << "icicle between stems at " << x << "," << y;
        }
    EXPECT_GE(icicles, 60);
}

// The lettering is revealed under the risen logo (at columns 140 to 274,
// rows 91 to 150): the logo's icicles end at least three rows above its
// tallest letter, so that no tip touches it.
TEST_F(TitleArt, LogoIciclesEndAboveTheLettering) {
    int letteringTop = 1000;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 135; ++x)
            if (lettering.at(x, y) != 0) letteringTop = std::min(letteringTop, 91 + y);
    for (int x = 140; x <= 274 && x <= LogoRight; ++x)
        for (int y = 0; y < 69; ++y)
            if (logo.at(x - LogoLeft, y) != 0) {
                EXPECT_LE(40 + y, letteringTop - 4) << "logo reaches the lettering at " << x;
            }
}

TEST_F(TitleArt, MoonIsGreysWithTransparentLeftColumnAndBottomRow) {
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 52; ++x) {
            int v = moon.at(x, y);
            ASSERT_LE(v, 5);
            if (x == 0 || y == 43) {
                ASSERT_EQ(v, 0) << x << "," << y;
            }
        }
}

TEST_F(TitleArt, MoonUsesAllFourGreysInCleanAreas) {
    std::array<int, 6> count{};
    for (uint8_t v : moon.pixels) ++count[std::min<size_t>(v, 5)];
    for (int grey = 1; grey <= 4; ++grey) EXPECT_GE(count[size_t(grey)], 20) << "grey " << grey;
    // A 2 x 2 checker (a b / b a) is the dither noise that shimmers on the
    // moving disc; the disc is drawn in flat areas without it.
    for (int y = 0; y + 1 < 44; ++y)
        for (int x = 0; x + 1 < 52; ++x) {
            int a = moon.at(x, y), b = moon.at(x + 1, y);
            EXPECT_FALSE(a != b && moon.at(x, y + 1) == b && moon.at(x + 1, y + 1) == a)
                << "checker at " << x << "," << y;
        }
}

// The disc (greys 2 to 4) is round as the screen shows it, where a pixel is
// 1.2 times as tall as wide: about 1.2 times as many columns across as rows
// down, every row's ends within a pixel of that ellipse, and no flat top or
// bottom (the light greys of its first and last rows span a quarter of its
// width or less; the limb's partly covered pixels are darker). The rows
// between keep within a pixel of the ellipse that the disc's width and
// height give.
TEST_F(TitleArt, MoonDiscIsRoundOnTheScreen) {
    int left = 52, right = -1, top = 44, bottom = -1;
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 52; ++x)
            if (moon.at(x, y) >= 2)
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                bottom = std::max(bottom, y);
    ASSERT_GT(bottom, top);
    const double a = (right - left + 1) / 2.0, b = (bottom - top + 1) / 2.0;
    const double cx = left + a, cy = top + b;
    EXPECT_NEAR(a / b, 1.2, 0.06);
    for (int y = top; y <= bottom; ++y) {
        int first = 52, last = -1, light = 0;
        for (int x = 0; x < 52; ++x)
            if (moon.at(x, y) >= 2) first = std::min(first, x), last = std::max(last, x);
        for (int x = first; x <= last; ++x) light += moon.at(x, y) >= 3;
        double v = (y + 0.5 - cy) / b, half = a * std::sqrt(std::max(0.0, 1.0 - v * v));
        if (y == top || y == bottom) {
            EXPECT_LE(light * 4, right - left + 1) << "flat row " << y;
            continue;
        }
        EXPECT_NEAR(first, cx - half, 1.0) << "row " << y;
        EXPECT_NEAR(last + 1, cx + half, 1.0) << "row " << y;
    }
}

// Steps off the moon's disc (greys 2 to 4), side by side; 0 on the disc.
std::vector<int> StepsOffTheDisc(const art::IndexedImage& moon) {
    std::vector<int> steps(52 * 44, 1000);
    std::vector<std::pair<int, int>> queue;
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 52; ++x)
            if (moon.at(x, y) >= 2) steps[size_t(y * 52 + x)] = 0, queue.emplace_back(x, y);
    for (size_t i = 0; i < queue.size(); ++i) {
        auto [x, y] = queue[i];
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= 52 || ny >= 44 || steps[size_t(ny * 52 + nx)] < 1000)
                continue;
            steps[size_t(ny * 52 + nx)] = steps[size_t(y * 52 + x)] + 1;
            queue.emplace_back(nx, ny);
        }
    }
    return steps;
}

// The limb glows into the sky: the disc is wrapped in a halo of the darkest
// grey that is solid next to it and thins out over the next pixels (counted
// in steps off the disc), gone six steps off. Inside, the rows that the
// sleigh crosses (18 to 24) are the two lightest greys, where the black
// silhouette stands out.
TEST_F(TitleArt, MoonHasAGlowHaloAndALightBeltUnderTheSleigh) {
    const std::vector<int> steps = StepsOffTheDisc(moon);
    std::array<int, 8> halo{}, all{};
    for (int i = 0; i < 52 * 44; ++i) {
        int k = std::min(steps[size_t(i)], 7);
        if (k == 0) continue;
        ++all[size_t(k)];
        halo[size_t(k)] += moon.pixels[size_t(i)] == 1;
        EXPECT_TRUE(moon.pixels[size_t(i)] == 0 || moon.pixels[size_t(i)] == 1) << "pixel " << i;
    }
    EXPECT_EQ(halo[1], all[1]) << "the halo has gaps next to the disc";
    EXPECT_GE(halo[2] * 2, all[2]) << "the halo is not solid a step off the disc";
    EXPECT_GT(halo[3], 0);
    EXPECT_LT(halo[3] * all[2], halo[2] * all[3]) << "the halo does not thin out";
    for (int k = 6; k < 8; ++k) EXPECT_EQ(halo[size_t(k)], 0) << k << " steps off the disc";
    for (int y = 18; y <= 24; ++y)
        for (int x = 1; x + 1 < 52; ++x) {
            bool interior = moon.at(x, y) >= 2;
            for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
                interior &= moon.at(x + dx, y + dy) >= 2;
            if (interior) {
                EXPECT_GE(moon.at(x, y), 3) << "dark grey under the sleigh at " << x << "," << y;
            }
        }
}

// The black silhouette crosses rows 18 to 24 on clean white: there the
// disc is its lightest grey from the limb's darker band (two pixels at
// either end of a row) across to the other, with no sea or crater in it.
TEST_F(TitleArt, MoonIsPlainLightestGreyUnderTheSleigh) {
    for (int y = 18; y <= 24; ++y) {
        int first = 52, last = -1;
        for (int x = 0; x < 52; ++x)
            if (moon.at(x, y) >= 2) first = std::min(first, x), last = std::max(last, x);
        ASSERT_GT(last - first, 30) << "row " << y;
        for (int x = first + 2; x <= last - 2; ++x)
            EXPECT_EQ(moon.at(x, y), 4) << "not plain under the sleigh at " << x << "," << y;
    }
}

// The limb is crisp: no glow pixel floats loose at the halo's outer edge
// (each rests, side by side, on a halo or disc pixel nearer the disc; a
// stray one reads as fur), and the disc's outermost pixels, next to the
// halo, are a step darker than its lightest.
TEST_F(TitleArt, MoonLimbIsCleanAndDarkensToTheEdge) {
    auto at = [&](int x, int y) {
        return x < 0 || y < 0 || x >= 52 || y >= 44 ? 0 : moon.at(x, y);
    };
    const std::vector<int> steps = StepsOffTheDisc(moon);
    auto step = [&](int x, int y) {
        return x < 0 || y < 0 || x >= 52 || y >= 44 ? 1000 : steps[size_t(y * 52 + x)];
    };
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 52; ++x) {
            int rests = 0, halo = 0;
            for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                rests += at(x + dx, y + dy) >= 1 && step(x + dx, y + dy) < step(x, y);
                halo += at(x + dx, y + dy) == 1;
            }
            if (at(x, y) == 1) {
                EXPECT_GE(rests, 1) << "loose halo pixel at " << x << "," << y;
            }
            if (at(x, y) >= 2 && halo > 0) {
                EXPECT_LE(at(x, y), 3) << "lightest grey on the limb at " << x << "," << y;
            }
        }
}

// The halo is a soft glow, not a hard ring: two steps off the disc it is a
// dither, between two in five and four in five of those pixels lit, on
// every side of the disc alike (right, left, top and bottom, by the angle
// on the screen).
TEST_F(TitleArt, MoonHaloThinsOutEvenlyAllRound) {
    const std::vector<int> steps = StepsOffTheDisc(moon);
    std::array<int, 4> lit{}, all{};
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 52; ++x) {
            if (steps[size_t(y * 52 + x)] != 2) continue;
            double dx = x + 0.5 - 26.0, dy = (y + 0.5 - 20.0) * 1.2;
            size_t side = std::abs(dx) >= std::abs(dy) ? (dx > 0 ? 0 : 1) : (dy < 0 ? 2 : 3);
            ++all[side];
            lit[side] += moon.at(x, y) == 1;
        }
    for (size_t side = 0; side < 4; ++side) {
        ASSERT_GT(all[side], 10) << "side " << side;
        EXPECT_GE(lit[side] * 5, all[side] * 2) << "side " << side << ": too thin";
        EXPECT_LE(lit[side] * 5, all[side] * 4) << "side " << side << ": a solid ring";
    }
}

TEST_F(TitleArt, RisenMoonLeavesFourToSixRowsOfSkyAboveTheLogo) {
    // The moon ends with its top left at (80, 6), the logo at (22, 40).
    int fewest = 1000;
    for (int x = 0; x < 52; ++x) {
        int moonBottom = -1, logoTop = -1;
        for (int y = 0; y < 44; ++y)
            if (moon.at(x, y) >= 2) moonBottom = 6 + y; // the disc, not its halo
        for (int y = 68; y >= 0; --y)
            if (logo.at(80 + x - LogoLeft, y) != 0) logoTop = 40 + y;
        if (moonBottom >= 0 && logoTop >= 0) fewest = std::min(fewest, logoTop - moonBottom - 1);
    }
    EXPECT_GE(fewest, 4);
    EXPECT_LE(fewest, 6);
}

// The sleigh frames are hand-pixelled in a text file; the PNG that the
// program is built from must be that file's picture.
TEST_F(TitleArt, SleighFramesAreTheirPixelMap) {
    std::ifstream in(std::string(FROSTNIGHT_SOURCE_DIR) + "/assets/title/sleigh.txt");
    ASSERT_TRUE(in);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.find_first_not_of("#.") == std::string::npos)
            rows.push_back(line);
    ASSERT_EQ(rows.size(), 21u);
    for (int f = 0; f < 3; ++f)
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 47; ++x)
                ASSERT_EQ(sleigh.at(f * 47 + x, y),
                          rows[size_t(f * 7 + y)][size_t(x)] == '#' ? 5 : 0)
                    << "frame " << f << " at " << x << "," << y;
    // The gallop shows in the legs: from one shown frame to the next (1, 2,
    // 1, 0, ...) several leg pixels of the two lowest rows change.
    for (int f : {0, 2}) {
        int changed = 0;
        for (int y = 5; y < 7; ++y)
            for (int x = 0; x < 47; ++x)
                changed += sleigh.at(f * 47 + x, y) != sleigh.at(47 + x, y);
        EXPECT_GE(changed, 6) << "frames 1 and " << f;
    }
}

// The reins are a thin line with the moon showing under it (not a bar from
// the deer into the sleigh): in every frame one upper row holds a run of at
// least five ink pixels each with a clear pixel below. The deer in front
// nod a row in the middle frame of the gallop.
TEST_F(TitleArt, SleighHasThinReinsAndTheDeerBob) {
    auto ink = [&](int f, int x, int y) { return sleigh.at(f * 47 + x, y) != 0; };
    int top[3];
    for (int f = 0; f < 3; ++f) {
        int longest = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0, run = 0; x < 47; ++x) {
                run = ink(f, x, y) && !ink(f, x, y + 1) ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        EXPECT_GE(longest, 5) << "frame " << f << ": no thin line high up";
        top[f] = 7;
        for (int y = 6; y >= 0; --y)
            for (int x = 0; x < 23; ++x)
                if (ink(f, x, y)) top[f] = y;
    }
    EXPECT_EQ(top[1], top[0] + 1);
    EXPECT_EQ(top[2], top[0]);
}

// The team reads as three figures, the lead deer, the rear deer and the
// sleigh, with the moon between them, so that the backs do not run on from
// one animal into the next: split at the columns where rows 3 and 4 (the
// backs and bellies) hold at most one ink pixel, moon above or below it (a
// trace, a rein or a hoof may cross there; a body is two rows deep), every
// frame has at least three figures eight or more columns wide, with two or
// more such columns side by side between each and the next.
TEST_F(TitleArt, SleighTeamStandsApartOnTheMoon) {
    for (int f = 0; f < 3; ++f) {
        std::array<bool, 47> clear;
        for (int x = 0; x < 47; ++x) {
            clear[size_t(x)] = sleigh.at(f * 47 + x, 3) == 0 || sleigh.at(f * 47 + x, 4) == 0;
        }
        std::vector<std::pair<int, int>> figures; // first and last column, 8 or more wide
        for (int x = 0; x < 47;) {
            int first = x;
            while (x < 47 && !clear[size_t(x)]) ++x;
            if (x - first >= 8) figures.emplace_back(first, x - 1);
            while (x < 47 && clear[size_t(x)]) ++x;
        }
        ASSERT_GE(figures.size(), 3u) << "frame " << f;
        for (size_t i = 1; i < figures.size(); ++i) {
            int longest = 0;
            for (int x = figures[i - 1].second + 1, run = 0; x < figures[i].first; ++x) {
                run = clear[size_t(x)] ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            EXPECT_GE(longest, 2) << "frame " << f << ": figures meet at column "
                                  << figures[i].first;
        }
    }
}

// Both deer are in harness: in every frame the silhouette is one piece
// (pixels touching side by side or corner to corner), from the lead deer's
// snout at the left edge through the rear deer to the sleigh's last ink.
TEST_F(TitleArt, SleighTeamIsHarnessedInOnePiece) {
    for (int f = 0; f < 3; ++f) {
        auto ink = [&](int x, int y) {
            return x >= 0 && x < 47 && y >= 0 && y < 7 && sleigh.at(f * 47 + x, y) != 0;
        };
        std::vector<std::pair<int, int>> queue;
        std::set<std::pair<int, int>> seen;
        for (int y = 0; y < 7; ++y)
            if (ink(0, y)) queue.emplace_back(0, y), seen.insert({0, y});
        ASSERT_FALSE(queue.empty()) << "frame " << f << ": no snout at the left edge";
        int right = 0;
        for (size_t i = 0; i < queue.size(); ++i) {
            auto [x, y] = queue[i];
            right = std::max(right, x);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (ink(x + dx, y + dy) && seen.insert({x + dx, y + dy}).second)
                        queue.emplace_back(x + dx, y + dy);
        }
        int inked = 0, last = 0;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 47; ++x)
                if (ink(x, y)) ++inked, last = std::max(last, x);
        EXPECT_GE(last, 40) << "frame " << f << ": no sleigh";
        EXPECT_EQ(right, last) << "frame " << f << ": the lead deer is not joined to the sleigh";
        EXPECT_EQ(int(seen.size()), inked) << "frame " << f << ": loose pieces";
    }
}

// The sleigh reads at 1:1: the driver's head stands apart from his sack
// (two clear columns between them in the top two rows), and the runner's
// front turns up and forward, each row up from the runner (row 6) starting
// a column further ahead, instead of curling back into a ring.
TEST_F(TitleArt, SleighDriverStandsApartAndTheRunnerTurnsUpOpen) {
    for (int f = 0; f < 3; ++f) {
        auto ink = [&](int x, int y) { return sleigh.at(f * 47 + x, y) != 0; };
        for (int y = 0; y < 2; ++y) {
            int driverRight = -1, sackLeft = -1;
            for (int x = 30; x < 47; ++x)
                if (ink(x, y)) {
                    if (driverRight < 0 || x == driverRight + 1)
                        driverRight = x;
                    else if (sackLeft < 0)
                        sackLeft = x;
                }
            ASSERT_GE(driverRight, 0) << "frame " << f << " row " << y;
            ASSERT_GE(sackLeft, 0) << "frame " << f << " row " << y << ": driver and sack one lump";
            EXPECT_GE(sackLeft - driverRight - 1, 2) << "frame " << f << " row " << y;
        }
        int front[3];
        for (int y = 4; y <= 6; ++y) {
            front[y - 4] = 47;
            for (int x = 46; x >= 28; --x)
                if (ink(x, y)) front[y - 4] = x;
        }
        EXPECT_EQ(front[1], front[2] - 1) << "frame " << f;
        EXPECT_EQ(front[0], front[1] - 1) << "frame " << f << ": the runner curls back";
    }
}

TEST_F(TitleArt, SleighFramesAreSilhouettesWithAnEmptyLastColumn) {
    for (int f = 0; f < 3; ++f)
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 47; ++x) {
                int v = sleigh.at(f * 47 + x, y);
                ASSERT_TRUE(v == 0 || v == 5) << v;
                if (x == 46) {
                    ASSERT_EQ(v, 0) << "frame " << f;
                }
            }
    // three different frames of the gallop
    auto frame = [&](int f) {
        std::vector<uint8_t> cells;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 47; ++x) cells.push_back(sleigh.at(f * 47 + x, y));
        return cells;
    };
    EXPECT_NE(frame(0), frame(1));
    EXPECT_NE(frame(1), frame(2));
    EXPECT_NE(frame(0), frame(2));
}

TEST_F(TitleArt, LetteringUsesItsEntries) {
    std::set<int> used;
    for (uint8_t v : lettering.pixels) {
        ASSERT_TRUE(v == 0 || (v >= 72 && v <= 78)) << int(v);
        used.insert(v);
    }
    EXPECT_GE(used.size(), 4u);
}

// The glints on the lettering are placed by hand in a text file: the PNG
// must carry each of them as its shape says ("*" white, "+" pale gold), and
// each must sit on the letters' gold, not off them in the dark, with no
// pixel of it beside the clear background (a tick sticking out of a stroke
// reads as dirt).
TEST_F(TitleArt, LetteringCarriesItsHandPlacedGlints) {
    std::ifstream in(std::string(FROSTNIGHT_SOURCE_DIR) + "/assets/title/lettering-glints.txt");
    ASSERT_TRUE(in);
    std::vector<std::string> shape;
    std::vector<std::pair<int, int>> places;
    for (std::string line; std::getline(in, line);) {
        int x, y;
        if (std::sscanf(line.c_str(), "at %d %d", &x, &y) == 2)
            places.emplace_back(x, y);
        else if (!line.empty() && line.find_first_not_of(".+*") == std::string::npos)
            shape.push_back(line);
    }
    ASSERT_FALSE(shape.empty());
    ASSERT_FALSE(places.empty());
    const int h = int(shape.size()), w = int(shape[0].size());
    for (auto [cx, cy] : places) {
        int gold = 0, clear = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int v = lettering.at(cx - w / 2 + x, cy - h / 2 + y);
                char c = shape[size_t(y)][size_t(x)];
                if (c == '.') {
                    gold += v >= 73 && v <= 78;
                    ++clear;
                    continue;
                }
                EXPECT_EQ(v, c == '*' ? 78 : 77) << "glint at " << cx << "," << cy;
                int px = cx - w / 2 + x, py = cy - h / 2 + y;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        EXPECT_NE(lettering.at(px + dx, py + dy), 0)
                            << "glint pixel " << px << "," << py << " sticks out";
            }
        EXPECT_GE(gold * 2, clear) << "glint at " << cx << "," << cy << " is off the letters";
    }
}

// The lettering's gold is banded: inside the strokes (a face pixel with
// face above and below it, away from the glints) every pixel of a row has
// the same shade, so the strokes are clean gradients, not speckled foil.
TEST_F(TitleArt, LetteringGoldIsBandedByRow) {
    std::ifstream in(std::string(FROSTNIGHT_SOURCE_DIR) + "/assets/title/lettering-glints.txt");
    ASSERT_TRUE(in);
    std::vector<std::pair<int, int>> glints;
    for (std::string line; std::getline(in, line);) {
        int x, y;
        if (std::sscanf(line.c_str(), "at %d %d", &x, &y) == 2) glints.emplace_back(x, y);
    }
    auto face = [&](int x, int y) {
        int v = y < 0 || y >= 60 ? 0 : int(lettering.at(x, y));
        return v >= 73 && v <= 78;
    };
    int interior = 0;
    for (int y = 1; y < 59; ++y) {
        std::set<int> shades;
        for (int x = 0; x < 135; ++x) {
            bool nearGlint = false;
            for (auto [gx, gy] : glints)
                nearGlint |= std::abs(x - gx) <= 3 && std::abs(y - gy) <= 3;
            if (!face(x, y) || !face(x, y - 1) || !face(x, y + 1) || nearGlint) continue;
            shades.insert(lettering.at(x, y));
            ++interior;
        }
        EXPECT_LE(shades.size(), 1u) << "row " << y;
    }
    EXPECT_GE(interior, 800);
}

// The ampersand is pixelled by hand in a text file: its ink must show in
// the lettering as gold, with no gold where the map is clear.
TEST_F(TitleArt, LetteringCarriesTheHandPixelledAmpersand) {
    std::ifstream in(std::string(FROSTNIGHT_SOURCE_DIR) + "/assets/title/lettering-ampersand.txt");
    ASSERT_TRUE(in);
    std::vector<std::string> map;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.find_first_not_of("#.") == std::string::npos) map.push_back(line);
    ASSERT_GE(map.size(), 10u);
    const int h = int(map.size()), w = int(map[0].size());
    int found = 0;
    for (int top = 0; top + h <= 60; ++top)
        for (int left = 0; left + w <= 135; ++left) {
            bool match = true;
            for (int y = 0; y < h && match; ++y)
                for (int x = 0; x < w && match; ++x) {
                    int v = lettering.at(left + x, top + y);
                    match = (map[size_t(y)][size_t(x)] == '#') == (v >= 73 && v <= 78);
                }
            found += match;
        }
    EXPECT_EQ(found, 1);
}

TEST_F(TitleArt, SmallImagesAreNotEmpty) {
    struct Case {
        const art::IndexedImage* image;
        double minCoverage;
    };
    for (const Case& c :
         {Case{&logo, 0.3}, Case{&moon, 0.5}, Case{&sleigh, 0.15}, Case{&lettering, 0.15}}) {
        size_t ink = 0;
        for (uint8_t v : c.image->pixels) ink += v != 0;
        EXPECT_GE(double(ink) / double(c.image->pixels.size()), c.minCoverage);
    }
}

TEST(DuskSkyTable, DaySkyRowThenTheDuskRows) {
    std::ifstream in(std::string(FROSTNIGHT_SOURCE_DIR) + "/assets/title/dusk-sky.txt");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    for (char& c : s)
        if (c == ',') c = ' ';
    std::istringstream numbers(s);
    std::vector<int> table;
    for (int v; numbers >> v;) table.push_back(v);
    ASSERT_EQ(table.size(), 348u);
    art::IndexedImage day = Load("day.png");
    for (int j = 0; j < 29; ++j) {
        const art::Rgb6& c = day.palette[size_t(128 + j)];
        EXPECT_EQ(table[size_t(3 * j)], c.r);
        EXPECT_EQ(table[size_t(3 * j + 1)], c.g);
        EXPECT_EQ(table[size_t(3 * j + 2)], c.b);
    }
    // Spot checks of the sunset, dusk and last-light rows: first, middle and
    // last entries and the turning points of the dusk row.
    struct Entry {
        int row, entry, r, g, b;
    };
    for (const Entry& e : {Entry{1, 0, 0, 0, 31}, Entry{1, 15, 43, 12, 43},
                           Entry{1, 28, 55, 29, 32}, Entry{2, 0, 0, 0, 12}, Entry{2, 12, 24, 0, 24},
                           Entry{2, 24, 36, 0, 0}, Entry{2, 28, 41, 14, 0}, Entry{3, 0, 0, 0, 0},
                           Entry{3, 18, 15, 0, 0}, Entry{3, 28, 25, 0, 0}}) {
        size_t at = size_t(e.row * 87 + e.entry * 3);
        EXPECT_EQ(table[at], e.r) << e.row << "/" << e.entry;
        EXPECT_EQ(table[at + 1], e.g) << e.row << "/" << e.entry;
        EXPECT_EQ(table[at + 2], e.b) << e.row << "/" << e.entry;
    }
    for (int i = 0; i < 348; ++i) EXPECT_LE(table[size_t(i)], 63);
}

} // namespace
