// The sprite bounce scene: five sizes of the FN monogram in the picture's
// top-left corner, the slanted FROSTNIGHT lettering along the sprite's path,
// and the palette pair whose blend entries show the sprite through the
// lettering like tinted glass.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "artlib.h"
#include "middle.h"
#include "shapes.h"

namespace middle {

namespace {

// Sprite colours 1 to 8: four reds, then four greens, dark to light.
constexpr std::array<art::Rgb6, 8> SpriteColours = {{{22, 2, 6},
                                                     {40, 5, 8},
                                                     {56, 14, 10},
                                                     {63, 42, 30},
                                                     {2, 16, 8},
                                                     {5, 32, 12},
                                                     {18, 48, 14},
                                                     {44, 62, 30}}};

// The lettering's shades 9 (white) to 16 (darkest), cooler as they darken.
constexpr std::array<art::Rgb6, 8> LogoShades = {{{63, 63, 63},
                                                  {50, 57, 63},
                                                  {39, 48, 62},
                                                  {30, 39, 58},
                                                  {22, 31, 52},
                                                  {16, 23, 45},
                                                  {10, 15, 36},
                                                  {6, 8, 26}}};

constexpr uint8_t FirstShade = 9, Background = 255;
constexpr int CellSize = 24;

// Sprite colour s seen through logo shade k: the glass passes the colour
// tinted by its own, and adds some of its own light.
art::Rgb6 ThroughGlass(art::Rgb6 sprite, art::Rgb6 glass) {
    auto mix = [](int s, int g) {
        double v = 0.45 * g + 0.55 * s * (0.35 + 0.65 * g / 63.0);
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

// A letter's pixels in its cell, one string per row, '#' for ink.
using Pattern = std::vector<std::string>;

// One letter of the monogram in a cell: outline in the darkest colour of
// its ramp, highlight on the upper left edges, shadow on the lower right.
// `ink` tells whether cell pixel (x, y) belongs to the letter.
template <typename Ink>
void ShadeLetter(Ink ink, uint8_t darkest, art::IndexedImage& picture, int x0, int y0) {
    for (int y = 0; y < CellSize; ++y)
        for (int x = 0; x < CellSize; ++x) {
            uint8_t& pixel = picture.at(x0 + x, y0 + y);
            if (!ink(x, y)) {
                bool near = ink(x - 1, y) || ink(x + 1, y) || ink(x, y - 1) || ink(x, y + 1);
                if (near && pixel == Background) pixel = darkest;
                continue;
            }
            bool lit = !ink(x - 1, y) || !ink(x, y - 1);
            bool dark = !ink(x + 1, y) || !ink(x, y + 1);
            pixel = uint8_t(darkest + (lit && !dark ? 3 : dark && !lit ? 1 : 2));
        }
}

// The largest monogram, drawn from shapes at letter height `size`.
void PaintLargeMonogram(art::IndexedImage& picture, int cell, double size) {
    const double scale = size / 18.0;
    const Point origin{(CellSize - size * 19.5 / 18.0) / 2.0, (CellSize - size) / 2.0};
    ShapeCanvas f(CellSize, CellSize, scale, origin), n(CellSize, CellSize, scale, origin);
    f.Rect(0, 0, 4, 18);
    f.Rect(0, 0, 8.8, 3.6);
    f.Rect(0, 7.4, 7.6, 10.8);
    n.Rect(10, 0, 13, 18);
    n.Rect(16.5, 0, 19.5, 18);
    n.Polygon({{10, 0}, {14.2, 0}, {19.5, 18}, {15.3, 18}});
    auto inkOf = [](const ShapeCanvas& c) {
        return [&c](int x, int y) { return c.Coverage(x, y) >= 0.5; };
    };
    ShadeLetter(inkOf(n), 5, picture, cell * CellSize, 0);
    ShadeLetter(inkOf(f), 1, picture, cell * CellSize, 0);
}

// The four smaller monograms are drawn pixel by pixel: at 15 rows and
// less, shapes lose the N's diagonal.
const Pattern SmallF[4] = {
    {"######", "######", "######", "###...", "###...", "###...", "#####.", "#####.", "#####.",
     "###...", "###...", "###...", "###...", "###...", "###..."},
    {"#####", "#####", "##...", "##...", "##...", "####.", "####.", "##...", "##...", "##...",
     "##...", "##..."},
    {"####", "####", "##..", "##..", "###.", "###.", "##..", "##..", "##..", "##.."},
    {"####", "##..", "##..", "###.", "##..", "##..", "##..", "##.."}};
const Pattern SmallN[4] = {
    {"####..###", "####..###", "####..###", "#####.###", "#####.###", "#####.###", "#####.###",
     "###.#####", "###.#####", "###.#####", "###.#####", "###..####", "###..####", "###..####",
     "###..####"},
    {"####..##", "####..##", "####..##", "####..##", "##.##.##", "##.##.##", "##.##.##", "##.##.##",
     "##..####", "##..####", "##..####", "##..####"},
    {"###..##", "###..##", "####.##", "####.##", "####.##", "##.####", "##.####", "##.####",
     "##..###", "##..###"},
    {"##..##", "###.##", "###.##", "######", "######", "##.###", "##.###", "##..##"}};

void PaintSmallMonogram(art::IndexedImage& picture, int cell) {
    const Pattern& f = SmallF[cell - 1];
    const Pattern& n = SmallN[cell - 1];
    const int width = int(f[0].size() + 1 + n[0].size()), height = int(f.size());
    const int x0 = (CellSize - width) / 2, y0 = (CellSize - height) / 2;
    auto inkOf = [&](const Pattern& p, int left) {
        return [&p, left, y0](int x, int y) {
            int px = x - left, py = y - y0;
            return py >= 0 && py < int(p.size()) && px >= 0 && px < int(p[0].size()) &&
                   p[size_t(py)][size_t(px)] == '#';
        };
    };
    ShadeLetter(inkOf(n, x0 + int(f[0].size()) + 1), 5, picture, cell * CellSize, 0);
    ShadeLetter(inkOf(f, x0), 1, picture, cell * CellSize, 0);
}

// The sprite's centre runs along y = 110.5 - (x - 12) / 6; the lettering
// is sheared to that slope and centred on it.
double PathCentre(double x) {
    return 110.5 - (x - 12.0) / 6.0;
}

// The eight shades down the height of the lettering, v from 0 (top) to 1:
// a white top, a chrome gradient to a dark horizon below the middle and a
// lighter ground under it.
uint8_t LetteringShade(double v) {
    static constexpr std::array<uint8_t, 16> Bands = {0, 0, 1, 1, 2, 2, 3, 3,
                                                      4, 6, 5, 4, 3, 3, 4, 5};
    int band = std::clamp(int(v * Bands.size()), 0, int(Bands.size()) - 1);
    return uint8_t(FirstShade + Bands[size_t(band)]);
}

// Coverage of the text mask at column u and fractional row v.
double SampleRows(const art::Coverage& text, int u, double v) {
    int v0 = int(std::floor(v));
    double f = v - v0;
    return ((1 - f) * text.at(u, v0) + f * text.at(u, v0 + 1)) / 255.0;
}

void PaintLettering(art::IndexedImage& picture) {
    const std::string font = art::FindFont("LeagueSpartan-Black.otf", "fonts-league-spartan");
    const art::Coverage text = art::RenderLine(font, 48, U"FROSTNIGHT", 1);
    const int left = (320 - text.width) / 2;
    const double capTop = text.top - 33.5; // rows of the mask above the cap height
    auto cover = [&](int x, int y) {
        return SampleRows(text, x - left, y - (PathCentre(x) - text.height / 2.0));
    };
    const int shadowX = 2, shadowY = 2;
    for (int x = 0; x < 320; ++x)
        for (int y = 24; y < 200; ++y) {
            double c = cover(x, y);
            double v = y - (PathCentre(x) - text.height / 2.0);
            if (c >= 0.5)
                picture.at(x, y) = LetteringShade((v - capTop) / 34.0);
            else if (c >= 0.2)
                picture.at(x, y) = FirstShade + 6;
            else if (cover(x - shadowX, y - shadowY) >= 0.5)
                picture.at(x, y) = FirstShade + 7;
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
    PaintLargeMonogram(picture, 0, 17);
    for (int cell = 1; cell < 5; ++cell) PaintSmallMonogram(picture, cell);
    PaintLettering(picture);
    art::SaveAndReport(assets + "/sprite.png", picture);
    art::SaveAndReport(assets + "/sprite-palette.png", Swatches(spritePalette));
    art::SaveAndReport(assets + "/logo-palette.png", Swatches(logoPalette));
    if (previews.empty()) return;
    SavePreview(previews + "/sprite.png", picture, 3, 3);
    SavePreview(previews + "/sprite-cells.png", Crop(picture, 0, 0, 120, 24), 8, 8);
    for (int level : {30, 45}) {
        art::IndexedImage scene = ScenePreview(picture, Mixed(spritePalette, logoPalette, level));
        SavePreview(previews + "/sprite-scene-" + std::to_string(level) + ".png", scene, 3, 3);
        SavePreview(previews + "/sprite-scene-zoom-" + std::to_string(level) + ".png",
                    Crop(scene, 40, 20, 160, 100), 6, 6);
    }
}

} // namespace middle
