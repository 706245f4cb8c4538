// Checks the committed art of the closing scenes against what the equalizer
// and credits scenes rely on: the background and tile of the equalizer
// picture, the sizes and palette range of the credits images, the font's
// widths and the credits pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "assets.h"
#include "indexed_png.h"
#include "picture_code.h"
#include "scenes/credits_layout.h"
#include "scenes/equalizer_layout.h"

namespace {

const std::string Assets = FROSTNIGHT_SOURCE_DIR "/assets/";

art::IndexedImage Load(const std::string& name) {
    return art::ReadIndexedPng(Assets + name);
}

std::vector<int> CreditsWidths() {
    std::ifstream in(Assets + "closing/credits-widths.txt");
    return {std::istream_iterator<int>(in), std::istream_iterator<int>()};
}

// ---- Equalizer picture -------------------------------------------------

constexpr int SweepLeft = EqualizerBars[0].left;
constexpr int SweepRight = EqualizerBars[BarCount - 1].left + BarTileWidth - 1;
constexpr int SweepTop = BarHighestTop, BarFoot = BarFootRow;
constexpr int TileLeft = BarTileLeft, TileTop = BarTileTop, TileW = BarTileWidth,
              TileH = BarTileHeight;

bool InTile(int x, int y) {
    return x >= TileLeft && x < TileLeft + TileW && y >= TileTop && y < TileTop + TileH;
}

class EqualizerPicture : public ::testing::Test {
  protected:
    art::IndexedImage image = Load("closing/equalizer.png");
    const art::Rgb6& Colour(int x, int y) const { return image.palette[image.at(x, y)]; }
};

TEST_F(EqualizerPicture, FitsItsBlob) {
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 200);
    EXPECT_LE(art::SmallestBlobSize(image), 12444u);
}

TEST_F(EqualizerPicture, BarsSweepOverPlainBackground) {
    // Shrinking bars are cleared with the tile's background pixels, so all
    // the sky they can reach must be entry 255 (apart from the tile model,
    // which the scene cuts out and clears itself).
    for (int y = SweepTop; y <= BarFoot; ++y)
        for (int x = SweepLeft; x <= SweepRight; ++x)
            if (!InTile(x, y)) {
                ASSERT_EQ(image.at(x, y), 255) << "at " << x << "," << y;
            }
}

TEST_F(EqualizerPicture, TileIsASnowCapOnABrownStem) {
    for (int y = TileTop; y < TileTop + 2; ++y)
        for (int x = TileLeft; x < TileLeft + TileW; ++x) EXPECT_EQ(image.at(x, y), 255);
    // The bottom row repeats under a raised bar: it must be the brown stem
    // with background on both sides.
    const int bottom = TileTop + TileH - 1;
    int stem = 0;
    for (int x = TileLeft; x < TileLeft + TileW; ++x) {
        if (image.at(x, bottom) == 255) continue;
        const art::Rgb6& c = Colour(x, bottom);
        EXPECT_GT(c.r, c.b) << "stem pixel " << x << " is not brown";
        ++stem;
    }
    EXPECT_GE(stem, 4);
    EXPECT_LE(stem, TileW - 6);
    EXPECT_EQ(image.at(TileLeft, bottom), 255);
    EXPECT_EQ(image.at(TileLeft + TileW - 1, bottom), 255);
    // Above the stem a bright, wider cap of snow.
    int widest = 0;
    for (int y = TileTop + 2; y < bottom; ++y) {
        int snow = 0;
        for (int x = TileLeft; x < TileLeft + TileW; ++x) {
            const art::Rgb6& c = Colour(x, y);
            if (image.at(x, y) != 255 && c.b >= c.r && c.r + c.g + c.b >= 90) ++snow;
        }
        widest = std::max(widest, snow);
    }
    EXPECT_GT(widest, stem);
}

TEST_F(EqualizerPicture, TileIsAPostWithANarrowCap) {
    // A cap much wider than its post makes the bars read as toadstools: the
    // snow may overhang the post by a few pixels on each side only.
    const int bottom = TileTop + TileH - 1;
    int post = 0, cap = 0;
    for (int x = TileLeft; x < TileLeft + TileW; ++x) post += image.at(x, bottom) != 255;
    for (int y = TileTop + 2; y < bottom; ++y) {
        int row = 0;
        for (int x = TileLeft; x < TileLeft + TileW; ++x) row += image.at(x, y) != 255;
        cap = std::max(cap, row);
    }
    EXPECT_GE(post, 10);
    EXPECT_LE(cap, post + 7);
}

TEST_F(EqualizerPicture, MoonIsRoundOnTheScreen) {
    // A pixel is 1.2 times as tall as it is wide on the 4:3 screen, so a
    // round moon is 5/6 as many rows tall as it is columns wide. Rows and
    // columns with at least three bright pixels are the disc's (a star is
    // one pixel, or a small cross).
    auto bright = [&](int x, int y) {
        const art::Rgb6& c = Colour(x, y);
        return c.r + c.g + c.b >= 100;
    };
    int width = 0, height = 0;
    for (int x = 0; x < 160; ++x) {
        int n = 0;
        for (int y = 0; y < SweepTop; ++y) n += bright(x, y);
        width += n >= 3;
    }
    for (int y = 0; y < SweepTop; ++y) {
        int n = 0;
        for (int x = 0; x < 160; ++x) n += bright(x, y);
        height += n >= 3;
    }
    EXPECT_GE(width, 20);
    EXPECT_NEAR(height, width * 5.0 / 6.0, 1.0) << width << " x " << height;
}

TEST_F(EqualizerPicture, MoonGlowFadesWithoutRings) {
    // A glow grows darker all the way out from the limb; rings drawn with a
    // coarse dither between a few shades turn lighter again here and there
    // along the way, which reads as a checkered ring. Walk out from the disc
    // along its rows and columns: the blue above the sky's own (which grows
    // lighter toward the ground) never rises by more than a step where the
    // sky's bands meet, and the glow is still there a few pixels off the
    // limb.
    auto onDisc = [&](int x, int y) {
        const art::Rgb6& c = Colour(x, y);
        return c.r + c.g + c.b >= 100;
    };
    int left = 160, right = -1, top = SweepTop, bottom = -1;
    for (int y = 0; y < SweepTop; ++y)
        for (int x = 0; x < 160; ++x)
            if (onDisc(x, y) && onDisc(x + 1, y) && onDisc(x, y + 1)) {
                left = std::min(left, x), right = std::max(right, x + 1);
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
            }
    ASSERT_LT(left, right);
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    struct Walk {
        int x, y, dx, dy;
    };
    const Walk walks[] = {
        {left - 1, cy, -1, 0}, {right + 1, cy, 1, 0}, {cx, top - 1, 0, -1}, {cx, bottom + 1, 0, 1}};
    // The sky of a row, away from the moon (the darkest of a few columns,
    // so that no star counts).
    auto glow = [&](int x, int y) {
        int sky = 63;
        for (int far = 150; far < 160; ++far) sky = std::min(sky, int(Colour(far, y).b));
        return Colour(x, y).b - sky;
    };
    for (const Walk& w : walks) {
        int x = w.x, y = w.y;
        EXPECT_GT(glow(x + 3 * w.dx, y + 3 * w.dy), 4)
            << "no glow off the limb at " << x << "," << y;
        // The walk ends at the picture's edge (the moon is near the top).
        auto inside = [&](int px, int py) {
            return px >= 0 && px < image.width && py >= 0 && py < image.height;
        };
        for (int step = 0; step < 24 && inside(x + w.dx, y + w.dy); ++step, x += w.dx, y += w.dy)
            EXPECT_LE(glow(x + w.dx, y + w.dy), glow(x, y) + 1)
                << "lighter again at " << x + w.dx << "," << y + w.dy;
    }
}

TEST_F(EqualizerPicture, EveryBarStandsOnABase) {
    for (const EqualizerBar& bar : EqualizerBars) {
        const int left = bar.left;
        int ground = 0;
        for (int x = left; x < left + TileW; ++x)
            if (image.at(x, BarFoot + 1) != 255) ++ground;
        EXPECT_EQ(ground, TileW) << "bar at column " << left;
    }
}

// ---- Credits images ----------------------------------------------------

struct Piece {
    const char* file;
    int width, height;
};

class CreditsImage : public ::testing::TestWithParam<Piece> {};

TEST_P(CreditsImage, HasItsSizeAndUsesTheLowerHalfOfThePalette) {
    art::IndexedImage image = Load(std::string("closing/") + GetParam().file);
    EXPECT_EQ(image.width, GetParam().width);
    EXPECT_EQ(image.height, GetParam().height);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        ASSERT_LT(image.pixels[i], 128) << "pixel " << i;
}

INSTANTIATE_TEST_SUITE_P(Pieces, CreditsImage,
                         ::testing::Values(Piece{"credits-font.png", 435, 20},
                                           Piece{"flame.png", 100, 25},
                                           Piece{"candle.png", 18, 127}, Piece{"arm.png", 175, 38},
                                           Piece{"figure.png", 95, 96}));

TEST(CreditsPalette, HoldsTheSceneColoursOnBlack) {
    art::IndexedImage swatch = Load("closing/credits-palette.png");
    EXPECT_EQ(swatch.palette[0], (art::Rgb6{0, 0, 0}));
    // The images must not use an entry that the swatch leaves black.
    for (const char* file : {"flame.png", "candle.png", "arm.png", "figure.png"}) {
        art::IndexedImage image = Load(std::string("closing/") + file);
        for (uint8_t p : image.pixels) {
            if (p == 0) continue;
            ASSERT_NE(swatch.palette[p], (art::Rgb6{0, 0, 0})) << file << " entry " << int(p);
        }
    }
}

TEST(CreditsFlame, FramesLeaveABlankTopRowAndMeetTheCandle) {
    art::IndexedImage flame = Load("closing/flame.png");
    art::IndexedImage candle = Load("closing/candle.png");
    for (int f = 0; f < 5; ++f) {
        for (int x = 0; x < 20; ++x) EXPECT_EQ(flame.at(f * 20 + x, 0), 0) << "frame " << f;
        // The frame's last row lies on the candle as the flame sinks: it
        // must continue the candle's body (frame column 2 is candle column 0).
        for (int x = 0; x < 18; ++x)
            EXPECT_EQ(flame.at(f * 20 + 2 + x, 24), candle.at(x, 0))
                << "frame " << f << " col " << x;
    }
}

TEST(CreditsArm, FramesFitTheFigureAtTheirEdges) {
    // Frame column 8 is figure column 0; the frames' right column and
    // bottom row border on figure pixels that never change.
    art::IndexedImage arm = Load("closing/arm.png");
    art::IndexedImage figure = Load("closing/figure.png");
    for (int f = 0; f < 5; ++f) {
        for (int y = 0; y < 38; ++y)
            EXPECT_EQ(arm.at(f * 35 + 34, y), figure.at(26, y)) << "frame " << f << " row " << y;
        for (int x = 8; x < 35; ++x)
            EXPECT_EQ(arm.at(f * 35 + x, 37), figure.at(x - 8, 37))
                << "frame " << f << " col " << x;
    }
}

TEST(CreditsFont, GlyphsStayWithinTheirWidths) {
    std::vector<int> widths = CreditsWidths();
    ASSERT_EQ(widths.size(), 29u);
    art::IndexedImage font = Load("closing/credits-font.png");
    for (int g = 0; g < 29; ++g) {
        EXPECT_GE(widths[size_t(g)], 8) << "glyph " << g;
        EXPECT_LE(widths[size_t(g)], 15) << "glyph " << g;
        int ink = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 15; ++x)
                if (font.at(g * 15 + x, y)) {
                    ++ink;
                    EXPECT_LT(x, widths[size_t(g)]) << "glyph " << g << " row " << y;
                }
        EXPECT_GT(ink, 20) << "glyph " << g;
    }
}

TEST(CreditsFont, StripIsTheHandDrawnMapWithOneCapHeight) {
    // The strip and the widths are made from the text pixel map; a stale
    // strip would show other letters than the map that people edit.
    std::ifstream in(Assets + "closing/credits-font.txt");
    std::vector<std::vector<std::string>> glyphs;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        ASSERT_EQ(line, "glyph " + std::to_string(glyphs.size()));
        glyphs.emplace_back();
        for (int r = 0; r < 20 && std::getline(in, line); ++r) glyphs.back().push_back(line);
        ASSERT_EQ(glyphs.back().size(), 20u) << line;
    }
    ASSERT_EQ(glyphs.size(), 29u);
    art::IndexedImage font = Load("closing/credits-font.png");
    std::vector<int> widths = CreditsWidths();
    ASSERT_EQ(widths.size(), 29u);
    for (int g = 0; g < 29; ++g) {
        EXPECT_EQ(int(glyphs[size_t(g)][0].size()), widths[size_t(g)]) << "glyph " << g;
        int firstInk = 20, lastInk = -1;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 15; ++x) {
                const std::string& row = glyphs[size_t(g)][size_t(y)];
                bool ink = size_t(x) < row.size() && row[size_t(x)] == '#';
                EXPECT_EQ(font.at(g * 15 + x, y) != 0, ink)
                    << "glyph " << g << " at " << x << "," << y;
                if (ink && y >= 4) firstInk = std::min(firstInk, y), lastInk = y;
            }
        // Every capital stands on the same rows; only the ring and the dots
        // of the last three reach above them.
        EXPECT_EQ(firstInk, 4) << "glyph " << g;
        EXPECT_EQ(lastInk, 19) << "glyph " << g;
        for (int y = 0; y < 4 && g < 26; ++y)
            EXPECT_EQ(glyphs[size_t(g)][size_t(y)].find('#'), std::string::npos) << "glyph " << g;
    }
    // The accented letters are their base letters with marks above.
    for (auto [accented, base] : {std::pair{26, 0}, {27, 0}, {28, 14}})
        for (int y = 4; y < 20; ++y)
            EXPECT_EQ(glyphs[size_t(accented)][size_t(y)], glyphs[size_t(base)][size_t(y)])
                << "glyph " << accented << " row " << y;
}

TEST(CreditsFont, StrokesAreHeavy) {
    // Legs two pixels wide and curves two rows high read as a thin system
    // font on the 320 x 200 screen. In the heavy face every stroke is three
    // pixels across, so in every capital at least three fifths of the ink
    // lies in solid 3 x 3 blocks (only beaks, joins and the steps of
    // diagonals fall outside them).
    art::IndexedImage font = Load("closing/credits-font.png");
    auto ink = [&](int g, int x, int y) { return font.at(g * 15 + x, y) != 0; };
    for (int g = 0; g < 26; ++g) {
        std::vector<int> inBlock(15 * 20, 0);
        for (int y = 0; y + 3 <= 20; ++y)
            for (int x = 0; x + 3 <= 15; ++x) {
                bool solid = true;
                for (int i = 0; i < 9; ++i) solid = solid && ink(g, x + i % 3, y + i / 3);
                if (solid)
                    for (int i = 0; i < 9; ++i) inBlock[size_t((y + i / 3) * 15 + x + i % 3)] = 1;
            }
        int all = 0, heavy = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 15; ++x)
                if (ink(g, x, y)) ++all, heavy += inBlock[size_t(y * 15 + x)];
        EXPECT_GE(heavy * 5, all * 3) << "glyph " << g << ": " << heavy << " of " << all;
    }
}

TEST(CreditsFont, CapitalsAreUnbroken) {
    // A rasterised font loses thin joins (the apex of an A, the spur of a
    // G, the middle of M and W); drawn by hand, each capital's ink is one
    // piece, joined side by side, not only at corners. (The accented
    // letters are their capitals, see above.)
    art::IndexedImage font = Load("closing/credits-font.png");
    for (int g = 0; g < 26; ++g) {
        std::vector<int> seen(15 * 20, 0);
        int pieces = 0;
        for (int start = 0; start < 15 * 20; ++start) {
            if (seen[size_t(start)] || !font.at(g * 15 + start % 15, start / 15)) continue;
            ++pieces;
            std::vector<int> todo{start};
            seen[size_t(start)] = 1;
            while (!todo.empty()) {
                int at = todo.back();
                todo.pop_back();
                int x = at % 15, y = at / 15;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= 15 || ny >= 20) continue;
                    if (seen[size_t(ny * 15 + nx)] || !font.at(g * 15 + nx, ny)) continue;
                    seen[size_t(ny * 15 + nx)] = 1;
                    todo.push_back(ny * 15 + nx);
                }
            }
        }
        EXPECT_EQ(pieces, 1) << "glyph " << g;
    }
}

// ---- Credits over the picture --------------------------------------------

// The colour that a marked pixel of base colour c shows at the page's full
// glow, as the scene computes it (level 62, 8.8 deltas toward 63, 10, 10).
art::Rgb6 FullGlow(const art::Rgb6& c) {
    auto pull = [](int base, int glow) {
        int delta = (glow - base) * 256 / 63;
        return uint8_t(base + ((62 * delta) >> 8));
    };
    return {pull(c.r, 63), pull(c.g, 10), pull(c.b, 10)};
}

// A clearly red colour: hue within 15 degrees of red, and not a near grey.
bool IsRed(const art::Rgb6& c) {
    int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    if (hi != c.r || hi - lo < 8) return false;
    double hue = 60.0 * (int(c.g) - int(c.b)) / (hi - lo); // -60 to 60 around red
    return std::abs(hue) < 15;
}

TEST(CreditsPicture, FigureAndWavingHandStayBelowTheLines) {
    // The lines are centred and lie over the figure's columns on every
    // page, the card's three-line page too: nothing of the figure or of
    // any arm frame may reach up into their rows, or a name runs into the
    // hat or the hand.
    const int textBottom = CreditsTextTop + CreditsLineSpacing * (CreditsLinesPerPage - 1) +
                           assets::CreditsGlyphsHeight - 1;
    const struct {
        const char* file;
        int screenTop;
    } pieces[] = {{"figure.png", CreditsFigureTop}, {"arm.png", CreditsArmTop}};
    for (const auto& piece : pieces) {
        art::IndexedImage image = Load(std::string("closing/") + piece.file);
        for (int y = 0; piece.screenTop + y <= textBottom; ++y)
            for (int x = 0; x < image.width; ++x)
                ASSERT_EQ(image.at(x, y), 0) << piece.file << " at " << x << "," << y;
    }
}

TEST(CreditsPicture, FigureAndCandleAreFreeOfRedUnderTheGlowingLines) {
    // The lines glow on their rows (67 to 130). A letter over a red part of the
    // picture would vanish: every pixel there must be no red and differ
    // from the full glow by at least 24 levels (black differs by 65).
    const int textTop = CreditsTextTop;
    const int textBottom = CreditsTextTop + CreditsLineSpacing * (CreditsLinesPerPage - 1) +
                           assets::CreditsGlyphsHeight - 1;
    const struct {
        const char* file;
        int screenTop; // the screen row of the image's row 0
        int lowestTop; // the screen row it can sink to (the flame)
    } pieces[] = {{"candle.png", CreditsCandleTop, CreditsCandleTop},
                  {"figure.png", CreditsFigureTop, CreditsFigureTop},
                  {"arm.png", CreditsArmTop, CreditsArmTop},
                  {"flame.png", CreditsFlameTop, CreditsFlameTop + 82}};
    art::IndexedImage swatch = Load("closing/credits-palette.png");
    for (const auto& piece : pieces) {
        art::IndexedImage image = Load(std::string("closing/") + piece.file);
        for (int y = 0; y < image.height; ++y) {
            if (piece.lowestTop + y < textTop || piece.screenTop + y > textBottom) continue;
            for (int x = 0; x < image.width; ++x) {
                uint8_t p = image.at(x, y);
                if (p == 0) continue;
                const art::Rgb6& c = swatch.palette[p];
                art::Rgb6 g = FullGlow(c);
                int dr = g.r - c.r, dg = g.g - c.g, db = g.b - c.b;
                ASSERT_FALSE(IsRed(c))
                    << piece.file << " at " << x << "," << y << " entry " << int(p);
                ASSERT_GE(dr * dr + dg * dg + db * db, 24 * 24)
                    << piece.file << " at " << x << "," << y << " entry " << int(p);
            }
        }
    }
}

// ---- Credits text ------------------------------------------------------

// The lines of the text file with Å, Ä and Ö turned into glyph numbers
// 26 to 28 and capitals into 0 to 25; a space is -1, anything else -2.
std::vector<std::vector<int>> CreditsLines(std::vector<std::string>& raw) {
    std::ifstream in(Assets + "closing/credits-text.txt");
    std::vector<std::vector<int>> lines;
    for (std::string line; std::getline(in, line);) {
        raw.push_back(line);
        std::vector<int> glyphs;
        for (size_t i = 0; i < line.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(line[i]);
            if (c == ' ')
                glyphs.push_back(-1);
            else if (c >= 'A' && c <= 'Z')
                glyphs.push_back(c - 'A');
            else if (c == 0xC3 && i + 1 < line.size()) {
                unsigned char n = static_cast<unsigned char>(line[++i]);
                glyphs.push_back(n == 0x85 ? 26 : n == 0x84 ? 27 : n == 0x96 ? 28 : -2);
            } else
                glyphs.push_back(-2);
        }
        lines.push_back(glyphs);
    }
    return lines;
}

// The credits' layout: page, line, text; "" for a line that stays empty,
// "*" for a name or a part title, which must not be empty.
struct CreditsPage {
    int page;
    const char* lines[3];
};
const CreditsPage CreditsLayout[] = {
    {0, {"CREDITS", "OF", "THIS DEMO"}},
    {1, {"", "TITLE PART", ""}},
    {2, {"CODE", "*", "*"}},
    {3, {"GFX", "*", "*"}},
    {4, {"", "*", ""}},
    {5, {"CODE", "*", ""}},
    {6, {"GFX", "*", ""}},
    {7, {"", "*", ""}},
    {8, {"CODE", "*", ""}},
    {9, {"GFX", "*", ""}},
    {10, {"", "EQUALIZER", ""}},
    {11, {"CODE", "*", ""}},
    {12, {"GFX", "*", ""}},
    {13, {"", "END PART", ""}},
    {14, {"CODE", "*", "*"}},
    {15, {"GFX", "*", ""}},
    {16, {"", "FONTS", ""}},
    {17, {"TECHNOFONT", "*", "*"}},
    {18, {"SUOFONT", "*", ""}},
    {19, {"MUSIC SCORE", "*", ""}},
    {20, {"DISK HANDLING", "*", ""}},
    {21, {"FM CODING", "*", ""}},
    {22, {"SPECIAL", "THANKS", ""}},
    {23, {"*", "*", ""}},
    {24, {"", "THE END", ""}},
    {25, {"", "", ""}},
};

const std::string GroupName = "FROSTNIGHT";

TEST(CreditsText, PagesKeepTheirFixedLines) {
    std::vector<std::string> raw;
    std::vector<std::vector<int>> lines = CreditsLines(raw);
    ASSERT_EQ(raw.size(), 78u);
    for (const CreditsPage& p : CreditsLayout)
        for (int l = 0; l < 3; ++l) {
            const std::string& got = raw[size_t(p.page * 3 + l)];
            std::string want = p.lines[l];
            if (want == "*") {
                EXPECT_FALSE(got.empty()) << "page " << p.page << " line " << l;
            } else {
                EXPECT_EQ(got, want) << "page " << p.page << " line " << l;
            }
        }
}

TEST(CreditsText, NoPageRepeatsTheNamesOfAnother) {
    // Pages that repeat one another's names are a placeholder, not credits.
    // The group made most of the show and may stand alone under as many
    // headings as it made; every other page's names (its cells that hold a
    // name or a part title), taken together, differ from every other
    // page's, and no name but the group's stands on two pages.
    std::vector<std::string> raw;
    CreditsLines(raw);
    ASSERT_EQ(raw.size(), 78u);
    std::vector<std::pair<int, std::vector<std::string>>> named;
    std::map<std::string, int> pageOf;
    for (const CreditsPage& p : CreditsLayout) {
        std::vector<std::string> names;
        for (int l = 0; l < 3; ++l)
            if (std::string(p.lines[l]) == "*") names.push_back(raw[size_t(p.page * 3 + l)]);
        if (names.empty()) continue;
        for (const std::string& name : names) {
            if (name == GroupName) continue;
            auto [at, fresh] = pageOf.emplace(name, p.page);
            EXPECT_TRUE(fresh) << name << " on page " << p.page << " and " << at->second;
        }
        std::sort(names.begin(), names.end());
        if (names != std::vector<std::string>{GroupName}) {
            for (const auto& [page, other] : named)
                EXPECT_NE(names, other) << "page " << p.page << " repeats page " << page;
        }
        named.emplace_back(p.page, names);
    }
    EXPECT_EQ(named.size(), 18u);
}

TEST(CreditsText, EveryPartIsCreditedToTheGroupFirst) {
    // A name from outside right under a part's CODE or GFX reads as the
    // maker of that part; the group made every part, and what it used from
    // outside may only follow its name.
    std::vector<std::string> raw;
    CreditsLines(raw);
    ASSERT_EQ(raw.size(), 78u);
    int headings = 0;
    for (const CreditsPage& p : CreditsLayout) {
        std::string heading = p.lines[0];
        if (heading != "CODE" && heading != "GFX") continue;
        ++headings;
        EXPECT_EQ(raw[size_t(p.page * 3 + 1)], GroupName) << "page " << p.page;
    }
    EXPECT_EQ(headings, 10);
}

TEST(CreditsText, LinesUseTheAlphabetAndAreShort) {
    std::vector<std::string> raw;
    std::vector<std::vector<int>> lines = CreditsLines(raw);
    std::vector<int> widths = CreditsWidths();
    ASSERT_EQ(widths.size(), 29u);
    for (size_t n = 0; n < lines.size(); ++n) {
        int width = 0;
        for (int g : lines[n]) {
            ASSERT_NE(g, -2) << "line " << n << " \"" << raw[n]
                             << "\" has a character outside the font";
            width += g < 0 ? 15 : widths[size_t(g)] + 1;
        }
        // Short: a line as wide as the screen crosses the flame, the candle
        // and the whole figure.
        EXPECT_LE(width, 181) << "line " << n << " \"" << raw[n] << "\"";
        EXPECT_LE(raw[n].size(), 255u);
    }
}

} // namespace
