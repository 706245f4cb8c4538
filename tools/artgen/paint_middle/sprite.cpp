// The sprite bounce scene: five sizes of the FN monogram in the picture's
// top-left corner, the slanted FROSTNIGHT lettering along the sprite's path,
// and the palette pair whose blend entries show the sprite through the
// lettering like tinted glass.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "artlib.h"
#include "middle.h"

namespace middle {

namespace {

// Sprite colours 1 to 8: four reds, then four greens, dark to light,
// saturated so that the small monogram reads on the black screen.
constexpr std::array<art::Rgb6, 8> SpriteColours = {{{30, 0, 6},
                                                     {50, 4, 8},
                                                     {63, 16, 10},
                                                     {63, 50, 38},
                                                     {0, 24, 8},
                                                     {4, 42, 10},
                                                     {18, 60, 14},
                                                     {48, 63, 36}}};

// The lettering's shades 9 (white) to 16 (darkest): saturated ice blues,
// cooler as they darken, so that the word still looks like ice at the half
// strength the scene fades it to. The steps widen towards both ends (pale
// lights, near-black darks), since halving every shade also halves the
// contrast between neighbouring bands.
constexpr std::array<art::Rgb6, 8> LogoShades = {{{63, 63, 63},
                                                  {48, 60, 63},
                                                  {32, 50, 63},
                                                  {18, 35, 60},
                                                  {9, 23, 52},
                                                  {4, 13, 42},
                                                  {1, 6, 30},
                                                  {0, 2, 18}}};

constexpr uint8_t FirstShade = 9, Background = 255;
constexpr int CellSize = 24;

// Sprite colour s seen through logo shade k: mostly the glass itself, with
// the sprite's colour passed through it tinted by the glass. The scene
// shows the blends only part of the way from the bare sprite colours, so
// the glass must dominate for the monogram behind the lettering to look
// dimmer and bluer than the one in front, with the bands over it.
art::Rgb6 ThroughGlass(art::Rgb6 sprite, art::Rgb6 glass) {
    auto mix = [](int s, int g) {
        double v = 0.6 * g + 0.4 * s * (0.2 + 0.8 * g / 63.0);
        return uint8_t(std::clamp(int(std::lround(v)), 0, 63));
    };
    return {mix(sprite.r, glass.r), mix(sprite.g, glass.g), mix(sprite.b, glass.b)};
}

art::Palette ScenePalette(bool withLogo) {
    art::Palette p{};
    for (int s = 1; s <= 8; ++s) {
        p[size_t(s)] = SpriteColours[size_t(s - 1)];
        for (int k = 0; k < 8; ++k)
            p[size_t(32 + 8 * (s - 1) + k)] =
                withLogo ? ThroughGlass(SpriteColours[size_t(s - 1)], LogoShades[size_t(k)])
                         : SpriteColours[size_t(s - 1)];
    }
    if (withLogo)
        for (int k = 0; k < 8; ++k) p[size_t(FirstShade + k)] = LogoShades[size_t(k)];
    p[255] = {63, 63, 63};
    return p;
}

art::IndexedImage Swatches(const art::Palette& palette) {
    art::IndexedImage image(16, 16);
    image.palette = palette;
    for (int i = 0; i < 256; ++i) image.at(i % 16, i / 16) = uint8_t(i);
    return image;
}

// The five cells as pixelled by hand: for each cell 24 rows of 24
// characters, a digit 1 to 8 for that sprite colour, '.' for background.
using CellMap = std::array<std::string, CellSize>;

std::array<CellMap, 5> ReadCells(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + " cannot be read");
    std::array<CellMap, 5> cells;
    std::string line;
    int cell = 0, lineNumber = 0;
    auto fail = [&](const std::string& why) {
        throw std::runtime_error(path + ":" + std::to_string(lineNumber) + ": " + why);
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        if (cell == 5 || line != "cell " + std::to_string(cell))
            fail("expected \"cell " + std::to_string(cell) + "\"");
        for (std::string& row : cells[size_t(cell)]) {
            if (!std::getline(in, row)) fail("the cell ends early");
            ++lineNumber;
            if (row.size() != size_t(CellSize) ||
                row.find_first_not_of("12345678.") != std::string::npos)
                fail("a row is 24 of the digits 1 to 8 and .");
        }
        ++cell;
    }
    if (cell != 5) throw std::runtime_error(path + ": not five cells");
    return cells;
}

void PaintMonogram(art::IndexedImage& picture, int cell, const CellMap& map) {
    for (int y = 0; y < CellSize; ++y)
        for (int x = 0; x < CellSize; ++x) {
            char c = map[size_t(y)][size_t(x)];
            picture.at(cell * CellSize + x, y) = c == '.' ? Background : uint8_t(c - '0');
        }
}

// The sprite's centre runs along y = 110.5 - (x - 12) / 6; the lettering
// is sheared to that slope and centred on it.
double PathCentre(double x) {
    return 110.5 - (x - 12.0) / 6.0;
}

// The eight shades down the height of the lettering, v from 0 (top) to 1:
// polished ice reflecting a sky that brightens down to a sharp dark
// horizon just below the middle, over a ground that lightens again. The
// top band is darker than the white top edge, so the edge stands out even
// at half strength. Where a band meets the next shade, the ordered dither
// mixes the two over the rows nearest the edge (over 0.4 of a band), so
// the edges do not step along the slant; a wider mix would not fit the
// picture's budget. The horizon stays a sharp line.
uint8_t LetteringShade(double v, int x, int y) {
    static constexpr std::array<uint8_t, 16> Bands = {4, 4, 3, 3, 3, 2, 2, 1,
                                                      6, 5, 5, 4, 4, 4, 4, 3};
    const int last = int(Bands.size()) - 1;
    double threshold = (art::Bayer4(x, y) - 0.5) * 0.4;
    int plain = std::clamp(int(std::floor(v * Bands.size())), 0, last);
    int dithered = std::clamp(int(std::floor(v * Bands.size() + threshold)), 0, last);
    int band = std::abs(Bands[size_t(dithered)] - Bands[size_t(plain)]) == 1 ? dithered : plain;
    return uint8_t(FirstShade + Bands[size_t(band)]);
}

// Coverage of the text mask at column u and fractional row v.
double SampleRows(const art::Coverage& text, int u, double v) {
    int v0 = int(std::floor(v));
    double f = v - v0;
    return ((1 - f) * text.at(u, v0) + f * text.at(u, v0 + 1)) / 255.0;
}

// The slanted lettering: a bevelled word with a white top edge, a 1-pixel
// outline in the darkest shade and a drop shadow to the lower right, so it
// still reads as a shaded word at the half strength the scene shows it.
void PaintLettering(art::IndexedImage& picture) {
    const std::string font = art::FindFont("LeagueSpartan-Black.otf", "fonts-league-spartan");
    const art::Coverage text = art::RenderLine(font, 48, U"FROSTNIGHT", 1);
    const int left = (320 - text.width) / 2;
    const double capTop = text.top - 33.5; // rows of the mask above the cap height
    auto row = [&](int x, int y) { return y - (PathCentre(x) - text.height / 2.0); };
    auto ink = [&](int x, int y) { return SampleRows(text, x - left, row(x, y)) >= 0.5; };
    const int shadowX = 2, shadowY = 2;
    const uint8_t Outline = FirstShade + 7, Shadow = FirstShade + 6;
    for (int x = 0; x < 320; ++x)
        for (int y = CellSize; y < 200; ++y) {
            if (ink(x, y)) {
                // A bevel lit from above: the top edge white, the row
                // under it and the left edge light, the lower edge dark.
                uint8_t shade = LetteringShade((row(x, y) - capTop) / 34.0, x, y);
                if (!ink(x, y - 1))
                    shade = FirstShade;
                else if (!ink(x, y - 2) || !ink(x - 1, y))
                    shade = FirstShade + 1;
                else if (!ink(x, y + 1))
                    shade = FirstShade + 5;
                picture.at(x, y) = shade;
                continue;
            }
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) edge = edge || ink(x + dx, y + dy);
            if (edge)
                picture.at(x, y) = Outline;
            else if (ink(x - shadowX, y - shadowY) || ink(x - shadowX + 1, y - shadowY + 1))
                picture.at(x, y) = Shadow;
        }
}

// The palette the scene shows at a mix level: 0 is the logo palette, 63 the
// sprite palette, in the scene's 8.8 steps.
art::Palette Mixed(const art::Palette& sprite, const art::Palette& logo, int level) {
    art::Palette p{};
    auto mix = [&](uint8_t s, uint8_t l) {
        int delta = int((s - l) * 256.0 / 63.0);
        return uint8_t(l + ((level * delta) >> 8));
    };
    for (size_t i = 0; i < 256; ++i)
        p[i] = {mix(sprite[i].r, logo[i].r), mix(sprite[i].g, logo[i].g),
                mix(sprite[i].b, logo[i].b)};
    return p;
}

// The scene's frame as seen with the logo half faded in: the picture
// without its cells, and sprites drawn in front and behind on the path.
art::IndexedImage ScenePreview(const art::IndexedImage& picture, const art::Palette& shown) {
    art::IndexedImage background = picture;
    for (int y = 0; y < CellSize; ++y)
        for (int x = 0; x < 5 * CellSize; ++x) background.at(x, y) = 0;
    art::IndexedImage screen = background;
    screen.palette = shown;
    auto draw = [&](int x, int y, int cell, bool opaque) {
        for (int i = 0; i < CellSize; ++i)
            for (int j = 0; j < CellSize; ++j) {
                uint8_t s = picture.at(cell * CellSize + j, i), b = background.at(x + j, y + i);
                uint8_t& out = screen.at(x + j, y + i);
                out = s == Background ? b : (b < 9 || opaque) ? s : uint8_t(8 * s + b + 15);
            }
    };
    draw(70, 98 - 70 / 6, 4, false);
    draw(110, 72 - 110 / 6, 3, false);
    draw(150, 60 - 150 / 6, 2, false);
    draw(190, 98 - 190 / 6, 0, true);
    draw(230, 128 - 230 / 6, 1, true);
    draw(40 + 24 * 0, 160, 4, false);
    return screen;
}

} // namespace

void PaintSpriteScene(const std::string& assets, const std::string& previews) {
    const art::Palette spritePalette = ScenePalette(false), logoPalette = ScenePalette(true);
    art::IndexedImage picture(320, 200, 0);
    picture.palette = logoPalette;
    for (int y = 0; y < CellSize; ++y)
        for (int x = 0; x < 5 * CellSize; ++x) picture.at(x, y) = Background;
    const std::array<CellMap, 5> cells = ReadCells(assets + "/sprite-cells.txt");
    for (int cell = 0; cell < 5; ++cell) PaintMonogram(picture, cell, cells[size_t(cell)]);
    PaintLettering(picture);
    art::SaveAndReport(assets + "/sprite.png", picture);
    art::SaveAndReport(assets + "/sprite-palette.png", Swatches(spritePalette));
    art::SaveAndReport(assets + "/logo-palette.png", Swatches(logoPalette));
    if (previews.empty()) return;
    art::SavePreview(previews + "/sprite.png", picture, 3, 3);
    art::SavePreview(previews + "/sprite-cells.png", art::Crop(picture, 0, 0, 120, 24), 8, 8);
    for (int level : {30, 45}) {
        art::IndexedImage scene = ScenePreview(picture, Mixed(spritePalette, logoPalette, level));
        art::SavePreview(previews + "/sprite-scene-" + std::to_string(level) + ".png", scene, 3, 3);
        art::SavePreview(previews + "/sprite-scene-zoom-" + std::to_string(level) + ".png",
                         art::Crop(scene, 40, 20, 160, 100), 6, 6);
    }
}

} // namespace middle
