// The art of the scroller, sprite bounce and checkered balls scenes, read
// from the committed files: the palette indices, sizes and layouts that
// those scenes rely on when they draw it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "indexed_png.h"
#include "picture_code.h"

namespace {

using art::IndexedImage;
using art::Rgb6;

const std::string Middle = FROSTNIGHT_SOURCE_DIR "/assets/middle/";

std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

int Brightness(Rgb6 c) {
    return c.r + c.g + c.b;
}

// ---- the scroller's font and message ------------------------------------

constexpr int CellWidth = 19, CellHeight = 18, Glyphs = 44;

// Widths by glyph number: A to Z, then Å Ä Ö, ! : , . then 1 to 9, 0 and '.
constexpr std::array<int, Glyphs> ExpectedWidths = {
    18, 19, 17, 18, 18, 18, 18, 19, 6, 16, 16, 16, 19, 18, 17, 17, 17, 17, 18, 19, 17, 17,
    17, 17, 17, 17, 18, 18, 17, 6,  6, 7,  6,  9,  19, 18, 17, 19, 18, 19, 17, 18, 17, 7};

class ScrollerFontTest : public testing::Test {
  protected:
    void SetUp() override {
        strip = art::ReadIndexedPng(Middle + "scroller-font.png");
        std::ifstream in(Middle + "scroller-font-widths.txt");
        for (int w; in >> w;) widths.push_back(w);
    }
    bool Ink(int glyph, int x, int y) const { return strip.at(glyph * CellWidth + x, y) != 0; }
    // Ink of the strokes themselves, not the fill of a counter.
    bool Stroke(int glyph, int x, int y) const {
        return Ink(glyph, x, y) && strip.at(glyph * CellWidth + x, y) != CounterFill;
    }
    static constexpr uint8_t CounterFill = 118;
    IndexedImage strip;
    std::vector<int> widths;
};

TEST_F(ScrollerFontTest, StripHoldsFortyFourCellsInTheFontRamp) {
    ASSERT_EQ(strip.width, CellWidth * Glyphs);
    ASSERT_EQ(strip.height, CellHeight);
    for (uint8_t v : strip.pixels) EXPECT_TRUE(v == 0 || (v >= 116 && v <= 127)) << int(v);
}

TEST_F(ScrollerFontTest, WidthsAreTheScrollersTable) {
    ASSERT_EQ(widths.size(), size_t(Glyphs));
    for (int g = 0; g < Glyphs; ++g) EXPECT_EQ(widths[size_t(g)], ExpectedWidths[size_t(g)]) << g;
}

TEST_F(ScrollerFontTest, InkStaysWithinTheGlyphsWidth) {
    ASSERT_EQ(widths.size(), size_t(Glyphs));
    for (int g = 0; g < Glyphs; ++g) {
        bool any = false;
        for (int y = 0; y < CellHeight; ++y)
            for (int x = 0; x < CellWidth; ++x) {
                if (x >= widths[size_t(g)]) {
                    EXPECT_FALSE(Ink(g, x, y)) << g << " at " << x;
                }
                any = any || Ink(g, x, y);
            }
        EXPECT_TRUE(any) << "glyph " << g << " is empty";
    }
}

// Letters and digits stand from the band's second row to its last but one
// and use their full width, so that all of them stand at one cap height
// with a row of the band's stripes above and below; no glyph touches the
// band's top or bottom row.
TEST_F(ScrollerFontTest, LettersAndDigitsStandOneRowInsideTheBandAtFullWidth) {
    for (int g = 0; g < Glyphs; ++g)
        for (int x = 0; x < CellWidth; ++x) {
            EXPECT_FALSE(Ink(g, x, 0)) << g << " at " << x;
            EXPECT_FALSE(Ink(g, x, CellHeight - 1)) << g << " at " << x;
        }
    std::vector<int> tall;
    for (int g = 0; g < 26; ++g) tall.push_back(g);
    for (int g = 33; g < 43; ++g) tall.push_back(g);
    for (int g : tall) {
        int top = CellHeight, bottom = -1, right = -1;
        for (int y = 0; y < CellHeight; ++y)
            for (int x = 0; x < CellWidth; ++x)
                if (Ink(g, x, y))
                    top = std::min(top, y), bottom = std::max(bottom, y),
                    right = std::max(right, x);
        EXPECT_EQ(top, 1) << g;
        EXPECT_EQ(bottom, CellHeight - 2) << g;
        EXPECT_GE(right, ExpectedWidths[size_t(g)] - 2) << g;
    }
}

// The band behind the glyphs is blue stripes: a dark outline runs all
// round every glyph, the counters included, so that no stroke melts into a
// stripe or into a counter's fill. A stroke pixel with any of its eight
// neighbours bare or filled (or off the cell) is the outline's entry; no
// pixel inside is.
TEST_F(ScrollerFontTest, EveryGlyphHasADarkOutlineAllRound) {
    const uint8_t outline = 116;
    for (int g = 0; g < Glyphs; ++g)
        for (int y = 0; y < CellHeight; ++y)
            for (int x = 0; x < CellWidth; ++x) {
                if (!Stroke(g, x, y)) continue;
                bool edge = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        edge = edge || nx < 0 || ny < 0 || nx >= CellWidth || ny >= CellHeight ||
                               !Stroke(g, nx, ny);
                    }
                EXPECT_EQ(strip.at(g * CellWidth + x, y) == outline, edge)
                    << "glyph " << g << " at " << x << "," << y;
            }
}

// The stripes must not flicker through the holes of A, D, O, R and the
// like: every bare pixel of a cell is reached from the cell's edge without
// crossing ink, and the counters' dark gold (and only it) lies inside the
// strokes, touching no bare pixel.
TEST_F(ScrollerFontTest, CountersAreFilledWithDarkGold) {
    int filled = 0;
    for (int g = 0; g < Glyphs; ++g) {
        std::vector<bool> open(size_t(CellWidth * CellHeight), false);
        std::vector<std::pair<int, int>> stack;
        auto reach = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= CellWidth || y >= CellHeight || Ink(g, x, y) ||
                open[size_t(y * CellWidth + x)])
                return;
            open[size_t(y * CellWidth + x)] = true;
            stack.push_back({x, y});
        };
        for (int x = 0; x < CellWidth; ++x) reach(x, 0), reach(x, CellHeight - 1);
        for (int y = 0; y < CellHeight; ++y) reach(0, y), reach(CellWidth - 1, y);
        while (!stack.empty()) {
            auto [x, y] = stack.back();
            stack.pop_back();
            reach(x + 1, y), reach(x - 1, y), reach(x, y + 1), reach(x, y - 1);
        }
        for (int y = 0; y < CellHeight; ++y)
            for (int x = 0; x < CellWidth; ++x) {
                EXPECT_TRUE(Ink(g, x, y) || open[size_t(y * CellWidth + x)])
                    << "an open counter in glyph " << g << " at " << x << "," << y;
                if (Ink(g, x, y) && !Stroke(g, x, y)) {
                    ++filled;
                    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                        EXPECT_TRUE(Ink(g, x + dx, y + dy))
                            << "fill on the band in glyph " << g << " at " << x << "," << y;
                }
            }
    }
    EXPECT_GT(filled, 0);
}

// The strokes are heavy: below the middle bar the left stem of every letter
// that has one is 6 pixels wide, outline included (the I is nothing else).
TEST_F(ScrollerFontTest, StemsAreSixPixelsWide) {
    for (char letter : std::string("BDEFHIKLNPR")) {
        const int g = letter - 'A', row = 14;
        int stem = 0;
        while (stem < CellWidth && Ink(g, stem, row)) ++stem;
        EXPECT_GE(stem, 6) << letter;
    }
}

// The glyphs show the title palette's entries 116 to 127. The outline and
// the deep shadow stay darker than the face but apart from every one of
// the band's stripe colours, (0, 0, 8 x |5 - p|), by their red and green:
// a navy rim would melt into the darkest stripes. The face is warm gold,
// red over blue throughout, up to a highlight near white, so that it
// stands out from the blue band in hue as well as in brightness.
TEST(ScrollerFontColours, StandApartFromTheBlueBand) {
    const art::Palette shown =
        art::ReadIndexedPng(FROSTNIGHT_SOURCE_DIR "/assets/title/day.png").palette;
    for (int rim : {116, 117}) {
        const Rgb6 c = shown[size_t(rim)];
        EXPECT_LT(Brightness(c), Brightness(shown[121])) << rim;
        for (int p = 0; p < 10; ++p) {
            const int blue = 8 * std::abs(5 - p);
            EXPECT_GE(c.r + c.g + std::abs(c.b - blue), 24) << rim << " over blue " << blue;
        }
    }
    for (int face = 118; face <= 127; ++face) {
        const Rgb6 c = shown[size_t(face)];
        EXPECT_GE(c.r, c.b + 6) << face;
        EXPECT_GE(Brightness(c), Brightness(shown[size_t(face - 1)])) << face;
    }
    EXPECT_GE(Brightness(shown[127]), 175);
}

TEST(ScrollTextTest, IsTwoHundredTwentyFiveShowableCharacters) {
    const std::string text = FirstLine(Middle + "scroll-text.txt");
    EXPECT_EQ(text.size(), 225u);
    for (char c : text)
        EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    std::string(" !',.").find(c) != std::string::npos)
            << "'" << c << "'";
}

// The scroller runs for as many frames as its message has font columns (a
// glyph's width and a gap, 19 for a space), so a new wording keeps the sum
// of 4021 columns: the show's length and the music under it stay the same.
TEST(ScrollTextTest, TakesTheScrollersFourThousandTwentyOneColumns) {
    const std::string text = FirstLine(Middle + "scroll-text.txt");
    const std::string glyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\x8f\x8e\x99!:,.1234567890'";
    ASSERT_EQ(glyphs.size(), size_t(Glyphs));
    int columns = 0;
    for (char c : text) {
        size_t g = glyphs.find(c);
        columns += g == std::string::npos ? 19 : ExpectedWidths[g] + 1;
    }
    EXPECT_EQ(columns, 4021);
}

// ---- the sprite picture and the palette pair ----------------------------

constexpr int CellSize = 24;

class SpritePictureTest : public testing::Test {
  protected:
    void SetUp() override { picture = art::ReadIndexedPng(Middle + "sprite.png"); }
    static bool InCells(int x, int y) { return x < 5 * CellSize && y < CellSize; }
    IndexedImage picture;
};

TEST_F(SpritePictureTest, FitsItsBlob) {
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 200);
    EXPECT_LE(art::SmallestBlobSize(picture), 8756u);
}

TEST_F(SpritePictureTest, CellsHoldSpriteColoursOnBackground) {
    for (int y = 0; y < CellSize; ++y)
        for (int x = 0; x < 5 * CellSize; ++x) {
            uint8_t v = picture.at(x, y);
            EXPECT_TRUE((v >= 1 && v <= 8) || v == 255) << x << "," << y << ": " << int(v);
        }
}

TEST_F(SpritePictureTest, MonogramShrinksFromCellZeroToCellFour) {
    std::array<int, 5> area{};
    for (int c = 0; c < 5; ++c)
        for (int i = 0; i < CellSize; ++i)
            for (int j = 0; j < CellSize; ++j)
                area[size_t(c)] += picture.at(c * CellSize + j, i) != 255;
    for (int c = 1; c < 5; ++c) EXPECT_LT(area[size_t(c)], area[size_t(c - 1)]) << c;
    bool reds = false, greens = false;
    for (int y = 0; y < CellSize; ++y)
        for (int x = 0; x < 5 * CellSize; ++x) {
            reds = reds || (picture.at(x, y) >= 1 && picture.at(x, y) <= 4);
            greens = greens || (picture.at(x, y) >= 5 && picture.at(x, y) <= 8);
        }
    EXPECT_TRUE(reds);
    EXPECT_TRUE(greens);
}

// The cells are the hand-pixelled maps, colour for colour, stepping down
// in size from a 22 x 21 monogram, the largest whose trail the moving
// sprite still wipes (the scene's tests run the path), to one at most half
// as tall, so that near and far look apart.
TEST_F(SpritePictureTest, CellsAreTheHandPixelledMonogramsSteppingDown) {
    std::ifstream in(Middle + "sprite-cells.txt");
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#' && line.rfind("cell ", 0) != 0) rows.push_back(line);
    ASSERT_EQ(rows.size(), size_t(5 * CellSize));
    int previousWidth = CellSize, previousHeight = CellSize, largestHeight = 0;
    for (int c = 0; c < 5; ++c) {
        int left = CellSize, right = -1, top = CellSize, bottom = -1;
        for (int i = 0; i < CellSize; ++i)
            for (int j = 0; j < CellSize; ++j) {
                char pixel = rows[size_t(c * CellSize + i)][size_t(j)];
                uint8_t v = picture.at(c * CellSize + j, i);
                EXPECT_EQ(v, pixel == '.' ? 255 : pixel - '0') << c << ": " << j << "," << i;
                if (v == 255) continue;
                left = std::min(left, j), right = std::max(right, j);
                top = std::min(top, i), bottom = std::max(bottom, i);
            }
        int width = right - left + 1, height = bottom - top + 1;
        if (c == 0) {
            EXPECT_EQ(width, 22);
            EXPECT_EQ(height, 21);
            largestHeight = height;
        }
        if (c == 4) {
            EXPECT_LE(2 * height, largestHeight + 1) << "the smallest monogram";
        }
        EXPECT_LT(width, previousWidth) << "cell " << c;
        EXPECT_LT(height, previousHeight) << "cell " << c;
        previousWidth = width, previousHeight = height;
    }
}

// Each monogram is a Christmas bauble: a cap (and loop) on top, the rows
// at most a third as wide as the ball; under it a red ball, round as the
// 4:3 screen shows it (its rows 5/6 of its width, within a row), widening
// to its middle and then narrowing; on the ball the letters in white (8),
// with a column between the F and the N that holds none of it, so that
// the two never run together even in the smallest cell.
TEST_F(SpritePictureTest, MonogramsAreRedBaublesWithTheLettersApart) {
    for (int c = 0; c < 5; ++c) {
        std::vector<int> widths; // per row of the monogram, first to last pixel
        int widest = 0;
        for (int i = 0; i < CellSize; ++i) {
            int left = CellSize, right = -1;
            for (int j = 0; j < CellSize; ++j)
                if (picture.at(c * CellSize + j, i) != 255) left = std::min(left, j), right = j;
            if (right < 0 && widths.empty()) continue;
            if (right < 0) break;
            widths.push_back(right - left + 1);
            widest = std::max(widest, right - left + 1);
        }
        const int top = [&] {
            for (int i = 0; i < CellSize; ++i)
                for (int j = 0; j < CellSize; ++j)
                    if (picture.at(c * CellSize + j, i) != 255) return i;
            return CellSize;
        }();
        size_t cap = 0;
        while (cap < widths.size() && 3 * widths[cap] <= widest) ++cap;
        EXPECT_GE(cap, 1u) << "cell " << c << ": no cap";
        const int ballRows = int(widths.size() - cap);
        EXPECT_NEAR(6 * ballRows, 5 * widest, 6)
            << "cell " << c << ": " << widest << " x " << ballRows;
        bool narrowing = false;
        int reds = 0, pixels = 0;
        std::vector<bool> letterColumn(CellSize, false);
        for (size_t r = cap; r < widths.size(); ++r) {
            if (r > cap && widths[r] < widths[r - 1]) narrowing = true;
            if (narrowing) {
                EXPECT_LE(widths[r], widths[r - 1]) << "cell " << c << " row " << r;
            }
            for (int j = 0; j < CellSize; ++j) {
                const uint8_t v = picture.at(c * CellSize + j, top + int(r));
                pixels += v != 255;
                reds += v >= 1 && v <= 4;
                if (v == 8) letterColumn[size_t(j)] = true;
            }
        }
        EXPECT_GT(2 * reds, pixels) << "cell " << c;
        int runs = 0;
        for (int j = 0; j < CellSize; ++j)
            runs += letterColumn[size_t(j)] && (j == 0 || !letterColumn[size_t(j - 1)]);
        EXPECT_GE(runs, 2) << "cell " << c << ": the F and the N run together";
    }
}

// Each bauble is lit from the upper left, with an edge all round: where
// the background lies to the left of a pixel (and not below it) the pixel
// is a lightest colour, 4 or 8; where the background lies below it (and
// not to the left) a darkest, 1 or 5. Corners that
// face both ways may take either.
TEST_F(SpritePictureTest, MonogramEdgesAreLitOnTheLeftAndDarkBelow) {
    auto background = [&](int c, int j, int i) {
        return j < 0 || i < 0 || j >= CellSize || i >= CellSize ||
               picture.at(c * CellSize + j, i) == 255;
    };
    for (int c = 0; c < 5; ++c)
        for (int i = 0; i < CellSize; ++i)
            for (int j = 0; j < CellSize; ++j) {
                const uint8_t v = picture.at(c * CellSize + j, i);
                if (v == 255) continue;
                const bool left = background(c, j - 1, i), below = background(c, j, i + 1);
                if (left && !below) {
                    EXPECT_TRUE(v == 4 || v == 8) << "cell " << c << " at " << j << "," << i;
                }
                if (below && !left) {
                    EXPECT_TRUE(v == 1 || v == 5) << "cell " << c << " at " << j << "," << i;
                }
            }
}

TEST_F(SpritePictureTest, LetteringUsesTheLogoShadesOnBlack) {
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            if (InCells(x, y)) continue;
            uint8_t v = picture.at(x, y);
            EXPECT_TRUE(v == 0 || (v >= 9 && v <= 16)) << x << "," << y << ": " << int(v);
        }
}

// The scene shows the lettering at about half strength, so its face takes
// the four light shades, 9 to 12, and the four dark ones are kept for the
// extrusion behind it: every pixel of 13 to 16 lies 1 to 4 steps down and
// to the right of a face pixel, and the face covers more than twice as
// many pixels as the extrusion.
TEST_F(SpritePictureTest, FaceTakesTheLightShadesAndTheExtrusionTheDark) {
    auto face = [&](int x, int y) {
        return x >= 0 && y >= CellSize && picture.at(x, y) >= 9 && picture.at(x, y) <= 12;
    };
    int faces = 0, extrusion = 0, astray = 0;
    std::string firstAstray;
    for (int y = CellSize; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint8_t v = picture.at(x, y);
            faces += face(x, y);
            if (v < 13 || v > 16) continue;
            ++extrusion;
            bool behindFace = false;
            for (int k = 1; k <= 4; ++k) behindFace = behindFace || face(x - k, y - k);
            if (!behindFace && astray++ == 0)
                firstAstray = std::to_string(x) + "," + std::to_string(y);
        }
    EXPECT_EQ(astray, 0) << "dark shades away from the face, the first at " << firstAstray;
    EXPECT_GT(extrusion, 0);
    EXPECT_GT(faces, 2 * extrusion);
}

// The light falls from above: white (9) only on a top edge of the face,
// never on a pixel with face above it, and under it the face goes on in
// white or pale ice (10), so the highlight fades into the letter rather
// than standing on it as a grey stroke.
TEST_F(SpritePictureTest, WhiteHighlightsOnlyTheTopEdgesAndFadesIn) {
    auto face = [&](int x, int y) {
        return y >= CellSize && picture.at(x, y) >= 9 && picture.at(x, y) <= 12;
    };
    int whites = 0;
    for (int y = CellSize; y + 1 < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            if (picture.at(x, y) != 9) continue;
            ++whites;
            EXPECT_FALSE(face(x, y - 1)) << "white under the face at " << x << "," << y;
            const uint8_t below = picture.at(x, y + 1);
            if (face(x, y + 1)) {
                EXPECT_TRUE(below == 9 || below == 10) << x << "," << y + 1 << ": " << int(below);
            }
        }
    EXPECT_GT(whites, 0);
}

// The sprite's centre runs along y = 110.5 - (x - 12) / 6. The lettering
// is slanted to that line and centred on it: in every inked column its ink
// stays within a letter height of the line, and on average the middle of
// the ink is on it.
TEST_F(SpritePictureTest, LetteringFollowsTheSpritesPath) {
    int columns = 0;
    double offsets = 0;
    for (int x = 0; x < 320; ++x) {
        int top = 200, bottom = -1;
        for (int y = CellSize; y < 200; ++y)
            if (picture.at(x, y) != 0) top = std::min(top, y), bottom = std::max(bottom, y);
        if (bottom < 0) continue;
        ++columns;
        double centre = 110.5 - (x - 12.0) / 6.0;
        EXPECT_GT(top, centre - 30) << x;
        EXPECT_LT(bottom, centre + 30) << x;
        offsets += (top + bottom) / 2.0 - centre;
    }
    ASSERT_GT(columns, 200);
    EXPECT_NEAR(offsets / columns, 0.0, 3.0);
}

class PalettePairTest : public testing::Test {
  protected:
    void SetUp() override {
        sprite = art::ReadIndexedPng(Middle + "sprite-palette.png").palette;
        logo = art::ReadIndexedPng(Middle + "logo-palette.png").palette;
    }
    static int Blend(int s, int k) { return 32 + 8 * (s - 1) + k; }
    art::Palette sprite, logo;
};

TEST_F(PalettePairTest, BothFollowTheIndexLayout) {
    const Rgb6 black{}, white{63, 63, 63};
    for (const art::Palette* p : {&sprite, &logo}) {
        EXPECT_EQ((*p)[0], black);
        EXPECT_EQ((*p)[255], white);
        for (int i = 17; i <= 31; ++i) EXPECT_EQ((*p)[size_t(i)], black) << i;
        for (int i = 96; i <= 254; ++i) EXPECT_EQ((*p)[size_t(i)], black) << i;
    }
    for (int s = 1; s <= 8; ++s) {
        EXPECT_EQ(logo[size_t(s)], sprite[size_t(s)]) << s;
        EXPECT_NE(sprite[size_t(s)], black) << s;
        for (int k = 0; k < 8; ++k) EXPECT_EQ(sprite[size_t(Blend(s, k))], sprite[size_t(s)]);
    }
    for (int i = 9; i <= 16; ++i) EXPECT_EQ(sprite[size_t(i)], black) << i;
}

TEST_F(PalettePairTest, SpriteColoursAreFourRedsAndFourGreens) {
    for (int s = 1; s <= 4; ++s) EXPECT_GT(sprite[size_t(s)].r, sprite[size_t(s)].g) << s;
    for (int s = 5; s <= 8; ++s) EXPECT_GT(sprite[size_t(s)].g, sprite[size_t(s)].r) << s;
}

TEST_F(PalettePairTest, LogoRampRunsFromWhiteToDarkest) {
    EXPECT_EQ(logo[9], (Rgb6{63, 63, 63}));
    for (int i = 10; i <= 16; ++i)
        EXPECT_LT(Brightness(logo[size_t(i)]), Brightness(logo[size_t(i - 1)])) << i;
    EXPECT_GT(Brightness(logo[16]), 0);
}

// The scene shows the lettering at about half strength, where pale blues
// turn to grey: the body of the face (11 and 12) is a saturated ice cyan,
// blue at full, green at least three quarters of it, hardly any red.
TEST_F(PalettePairTest, FaceBodyIsSaturatedIceCyan) {
    for (int i : {11, 12}) {
        const Rgb6 c = logo[size_t(i)];
        EXPECT_EQ(c.b, 63) << i;
        EXPECT_GE(4 * c.g, 3 * c.b) << i;
        EXPECT_LE(8 * c.r, c.g) << i;
    }
}

// Seen through darker glass a sprite colour looks darker, and each blend
// is a colour of its own, not the bare sprite colour or the bare shade.
TEST_F(PalettePairTest, BlendsDarkenWithTheShadeBehindThem) {
    for (int s = 1; s <= 8; ++s)
        for (int k = 0; k < 8; ++k) {
            const Rgb6 blend = logo[size_t(Blend(s, k))];
            EXPECT_NE(blend, logo[size_t(s)]) << s << "," << k;
            EXPECT_NE(blend, logo[size_t(9 + k)]) << s << "," << k;
            if (k > 0) {
                EXPECT_LT(Brightness(blend), Brightness(logo[size_t(Blend(s, k - 1))]))
                    << s << "," << k;
            }
        }
}

// ---- the checkered balls ------------------------------------------------

class BallsPictureTest : public testing::Test {
  protected:
    void SetUp() override { picture = art::ReadIndexedPng(Middle + "balls.png"); }
    static bool OnBall(uint8_t v) { return v >= 16 && v <= 239; }
    IndexedImage picture;
};

TEST_F(BallsPictureTest, FitsItsBlob) {
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 200);
    EXPECT_LE(art::SmallestBlobSize(picture), 39872u);
}

// Every stretch of ball pixels in a row is one band of latitude (one of the
// two ranges) and its position index never falls from left to right.
TEST_F(BallsPictureTest, BallRowsRunAroundTheBallLeftToRight) {
    int stretches = 0;
    std::array<bool, 2> rangeUsed{};
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320;) {
            if (!OnBall(picture.at(x, y))) {
                ++x;
                continue;
            }
            ++stretches;
            const bool upper = picture.at(x, y) >= 128;
            rangeUsed[upper] = true;
            int last = -1;
            for (; x < 320 && OnBall(picture.at(x, y)); ++x) {
                uint8_t v = picture.at(x, y);
                ASSERT_EQ(v >= 128, upper) << x << "," << y;
                int i = v - (upper ? 128 : 16);
                EXPECT_LE(i, 111) << x << "," << y;
                EXPECT_GE(i, last) << x << "," << y;
                last = i;
            }
        }
    EXPECT_GT(stretches, 200);
    EXPECT_TRUE(rangeUsed[0] && rangeUsed[1]);
}

// A checker square thinner than 2 pixels flickers as the ball spins. In
// every row of every ball, and at every step of the 16-frame stripe cycle,
// each light or dark stretch that the rim does not cut is at least 2
// pixels long; down every column, each band of latitude is at least 2
// rows high.
TEST_F(BallsPictureTest, NoCheckerSquareIsUnderTwoPixels) {
    // The lengths of equal runs along a line of ball pixels, without the
    // first and the last, which the rim (or a highlight) cuts.
    auto innerRunsAreLong = [](const std::vector<int>& line) {
        int run = 0, runs = 0;
        for (size_t k = 0; k < line.size(); ++k) {
            ++run;
            if (k + 1 < line.size() && line[k + 1] == line[k]) continue;
            if (runs++ > 0 && k + 1 < line.size() && run < 2) return false;
            run = 0;
        }
        return true;
    };
    auto light = [](uint8_t v, int cycle) {
        int i = v >= 128 ? v - 128 : v - 16, offset = v >= 128 ? 8 : 0;
        return int((i + cycle + offset) % 16 >= 8);
    };
    int lines = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320;) {
            std::vector<uint8_t> stretch;
            for (; x < 320 && OnBall(picture.at(x, y)); ++x) stretch.push_back(picture.at(x, y));
            if (stretch.empty()) {
                ++x;
                continue;
            }
            ++lines;
            for (int cycle = 0; cycle < 16; ++cycle) {
                std::vector<int> line;
                for (uint8_t v : stretch) line.push_back(light(v, cycle));
                ASSERT_TRUE(innerRunsAreLong(line))
                    << "row " << y << " before column " << x << " at cycle step " << cycle;
            }
        }
    for (int x = 0; x < 320; ++x)
        for (int y = 0; y < 200;) {
            std::vector<int> bands;
            for (; y < 200 && OnBall(picture.at(x, y)); ++y)
                bands.push_back(picture.at(x, y) >= 128);
            if (bands.empty()) {
                ++y;
                continue;
            }
            ++lines;
            ASSERT_TRUE(innerRunsAreLong(bands)) << "column " << x << " above row " << y;
        }
    EXPECT_GT(lines, 400);
}

// A ball as the picture paints it: its spinning surface (entries 16 to
// 239) inside a rim that stays still (254, and the shadow 255), found as one
// patch of those pixels (balls do not touch each other; a glint lies inside
// its ball) with its bounding box.
struct BallPatch {
    int left = 320, right = -1, top = 200, bottom = -1;
    std::vector<int> pixels; // y * 320 + x
};

std::vector<BallPatch> FindBalls(const IndexedImage& picture) {
    auto part = [&](int p) {
        const uint8_t v = picture.pixels[size_t(p)];
        return (v >= 16 && v <= 239) || v >= 254;
    };
    std::vector<bool> seen(picture.pixels.size(), false);
    std::vector<BallPatch> balls;
    for (int start = 0; start < 64000; ++start) {
        if (seen[size_t(start)] || !part(start)) continue;
        BallPatch ball;
        std::vector<int> stack = {start};
        seen[size_t(start)] = true;
        while (!stack.empty()) {
            const int p = stack.back(), x = p % 320, y = p / 320;
            stack.pop_back();
            ball.pixels.push_back(p);
            ball.left = std::min(ball.left, x), ball.right = std::max(ball.right, x);
            ball.top = std::min(ball.top, y), ball.bottom = std::max(ball.bottom, y);
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy, n = ny * 320 + nx;
                if (nx < 0 || nx >= 320 || ny < 0 || ny >= 200 || seen[size_t(n)] || !part(n))
                    continue;
                seen[size_t(n)] = true;
                stack.push_back(n);
            }
        }
        if (ball.right - ball.left + 1 >= 12) balls.push_back(ball); // too few pixels to say
    }
    return balls;
}

// On the 4:3 screen a pixel is 6/5 as tall as it is wide, so a ball that
// looks round is 5/6 as many rows high as it is pixels wide.
TEST_F(BallsPictureTest, BallsAreFiveSixthsAsTallAsWideSoTheyLookRound) {
    const std::vector<BallPatch> balls = FindBalls(picture);
    for (const BallPatch& b : balls) {
        const int width = b.right - b.left + 1, height = b.bottom - b.top + 1;
        EXPECT_NEAR(height, width * 5.0 / 6.0, 1.0)
            << "the ball at " << b.left << "," << b.top << " is " << width << " x " << height;
    }
    EXPECT_GE(balls.size(), 4u);
}

// The squares shrink with the rows towards the poles, as on a sphere,
// instead of running down the ball as straight columns: in every row the
// middle square (positions 52 to 59) takes no larger share of the row than
// in the widest row, give or take a pixel and a half; only the 3 pixels a
// square keeps so as not to flicker may stand above that. And no ball's
// squares are small enough to shimmer: at its widest row the middle square
// is at least 6 pixels wide.
TEST_F(BallsPictureTest, SquaresNarrowTowardsThePolesAndStayLarge) {
    const std::vector<BallPatch> balls = FindBalls(picture);
    ASSERT_GE(balls.size(), 4u);
    for (const BallPatch& b : balls) {
        // A row's width from rim to rim (a glint may lie between), and the
        // pixels of its middle square.
        std::vector<int> left(200, 320), right(200, -1), width(200, 0), middle(200, 0);
        for (int p : b.pixels) {
            const int x = p % 320, y = p / 320;
            const uint8_t v = picture.pixels[size_t(p)];
            left[size_t(y)] = std::min(left[size_t(y)], x);
            right[size_t(y)] = std::max(right[size_t(y)], x);
            width[size_t(y)] = right[size_t(y)] - left[size_t(y)] + 1;
            const int i = v >= 128 ? v - 128 : v - 16;
            middle[size_t(y)] += OnBall(v) && i >= 52 && i <= 59;
        }
        const int widest = int(std::max_element(width.begin(), width.end()) - width.begin());
        const double share = double(middle[size_t(widest)]) / width[size_t(widest)];
        EXPECT_GE(middle[size_t(widest)], 6) << "the ball at " << b.left << "," << b.top;
        for (int y = b.top; y <= b.bottom; ++y)
            if (middle[size_t(y)] > 3) {
                EXPECT_LE(middle[size_t(y)], share * width[size_t(y)] + 1.5)
                    << "row " << y << " of the ball at " << b.left << "," << b.top;
            }
    }
}

// Where a ball meets the sky it has a dark rim that does not spin (entry
// 254): no surface pixel touches the sky (240 to 253). Inside the rim, on the side
// turned from the light, lies a crescent of shadow (255): its pixels lie,
// on average, right of and below the ball's centre.
TEST_F(BallsPictureTest, BallsMeetTheSkyAtAStillRimWithTheShadowLowerRight) {
    const std::vector<BallPatch> balls = FindBalls(picture);
    ASSERT_GE(balls.size(), 4u);
    for (const BallPatch& b : balls) {
        double shadowX = 0, shadowY = 0;
        int shadows = 0, bare = 0;
        for (int p : b.pixels) {
            const int x = p % 320, y = p / 320;
            const uint8_t v = picture.pixels[size_t(p)];
            if (v == 255) shadowX += x, shadowY += y, ++shadows;
            if (v > 239) continue;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const uint8_t n = picture.at(x + dx, y + dy);
                bare += n >= 240 && n <= 253; // the sky's entries
            }
        }
        EXPECT_EQ(bare, 0) << "surface on the sky round the ball at " << b.left << "," << b.top;
        ASSERT_GT(shadows, 0) << "the ball at " << b.left << "," << b.top;
        EXPECT_GT(shadowX / shadows, (b.left + b.right) / 2.0) << b.left << "," << b.top;
        EXPECT_GT(shadowY / shadows, (b.top + b.bottom) / 2.0) << b.left << "," << b.top;
    }
}

// The greeting (entries 6 to 15) keeps a margin of sky at both ends of the
// screen, and every hole it closes (the counters of A, O and R, the pockets
// inside the Gs) is open sky of 10 pixels or more, not a pinhole that the
// outline has all but filled.
TEST_F(BallsPictureTest, GreetingKeepsClearOfTheEdgesWithOpenCounters) {
    auto lettering = [&](int x, int y) { return picture.at(x, y) >= 6 && picture.at(x, y) <= 15; };
    int left = 320, right = -1, top = 200, bottom = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (lettering(x, y))
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                bottom = std::max(bottom, y);
    ASSERT_GE(right, 0);
    EXPECT_GE(left, 16);
    EXPECT_LE(right, 319 - 16);
    // The holes: what is not lettering in its box and cannot be reached from
    // the box's edge without crossing it.
    const int w = right - left + 3, h = bottom - top + 3;
    auto free = [&](int bx, int by) {
        const int x = left - 1 + bx, y = top - 1 + by;
        return bx == 0 || by == 0 || bx == w - 1 || by == h - 1 || !lettering(x, y);
    };
    std::vector<int> region(size_t(w * h), -1);
    std::vector<int> sizes;
    for (int start = 0; start < w * h; ++start) {
        if (region[size_t(start)] >= 0 || !free(start % w, start / w)) continue;
        const int id = int(sizes.size());
        sizes.push_back(0);
        std::vector<int> stack = {start};
        region[size_t(start)] = id;
        while (!stack.empty()) {
            const int p = stack.back(), x = p % w, y = p / w;
            stack.pop_back();
            ++sizes.back();
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || region[size_t(ny * w + nx)] >= 0 ||
                    !free(nx, ny))
                    continue;
                region[size_t(ny * w + nx)] = id;
                stack.push_back(ny * w + nx);
            }
        }
    }
    ASSERT_GE(sizes.size(), 4u) << "the sky round the greeting and at least three counters";
    for (size_t id = 1; id < sizes.size(); ++id)
        EXPECT_GE(sizes[id], 10) << "counter " << id << " of " << sizes[id];
}

// The scene overwrites entries 16 to 239 every frame, so sky, stars and
// lettering keep to the others; all of those must be in use.
TEST_F(BallsPictureTest, SkyStarsAndLetteringUseTheUntouchedEntries) {
    int low = 0, high = 0;
    for (uint8_t v : picture.pixels) low += v < 16, high += v >= 240;
    EXPECT_GT(low, 0);
    EXPECT_GT(high, 0);
    for (int y = 0; y < 200; ++y) {
        int ballPixels = 0;
        for (int x = 0; x < 320; ++x) ballPixels += OnBall(picture.at(x, y));
        EXPECT_LT(ballPixels, 320) << "row " << y << " has no sky";
    }
}

} // namespace
