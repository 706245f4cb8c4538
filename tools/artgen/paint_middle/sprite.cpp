// The sprite bounce scene: five sizes of the FN monogram on a Christmas
// bauble in the picture's top-left corner, the slanted FROSTNIGHT
// lettering along the sprite's path, and the palette pair whose blend
// entries show the sprite through the lettering like tinted glass.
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
#include "scenes/middle_layout.h"

namespace middle {

namespace {

// Sprite colours 1 to 8: four reds, then four greens, dark to light,
// saturated so that the small bauble reads on the black screen; the
// lightest of each a snow white: warm for the ball's lit edge, highlight
// and cap, cool for the letters and the loop.
constexpr std::array<art::Rgb6, 8> SpriteColours = {{{30, 0, 6},
                                                     {50, 4, 8},
                                                     {63, 16, 10},
                                                     {63, 60, 56},
                                                     {0, 24, 8},
                                                     {4, 42, 10},
                                                     {18, 60, 14},
                                                     {56, 63, 58}}};

// The lettering's shades 9 (white) to 16 (darkest). The scene shows them at
// about half strength, where 63 comes out as 33, so the face is ice cyan
// with green and blue at full: the brightest hue that still reads as a
// colour on black, not as grey. White is the highlight along the top edges
// and 10, a pale ice, carries it down into the cyan body (11) and the
// deeper ice of the lower half (12). The extrusion (13 to 16) turns bluer
// and darker towards the back, as shadows on ice do.
constexpr std::array<art::Rgb6, 8> LogoShades = {{{63, 63, 63},
                                                  {34, 63, 63},
                                                  {0, 63, 63},
                                                  {0, 50, 63},
                                                  {0, 28, 52},
                                                  {0, 19, 42},
                                                  {0, 11, 32},
                                                  {0, 5, 22}}};

constexpr uint8_t FirstShade = FirstLogoShade, Background = SpriteBackground;
constexpr int CellSize = SpriteSize, CellCount = SpriteCellCount;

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

std::array<CellMap, CellCount> ReadCells(const std::string& path) {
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

// The row of the sprite's centre over column x of the screen.
double PathCentre(double x) {
    return 110.5 - (x - 12.0) / 6.0;
}

// The slanted lettering as a block of ice seen from the front and a little
// from above the left: the face of each letter, and behind it an extrusion
// to the lower right whose sides are turned from the light. The face takes
// the four light shades (9 to 12), the extrusion the four dark ones.
class Lettering {
  public:
    Lettering();
    void Paint(art::IndexedImage& picture) const;

  private:
    static constexpr int Depth = 4; // of the extrusion, in diagonal steps
    bool Face(int x, int y) const;
    int ExtrusionStep(int x, int y) const; // 1 to Depth, 0 outside
    uint8_t FaceShade(int x, int y) const;
    uint8_t ExtrusionShade(int x, int y, int step) const;
    double Row(int x, int y) const; // rows down from the cap height, along the slant
    art::Coverage text_;
    int left_ = 0;
    double capTop_ = 0;
};

Lettering::Lettering() {
    const std::string font = art::FindFont("LeagueSpartan-Black.otf", "fonts-league-spartan");
    text_ = art::RenderLine(font, 46, U"FROSTNIGHT", 2);
    left_ = (320 - text_.width - Depth) / 2;
    capTop_ = text_.top - 32.0;
}

// The sprite's centre runs along y = 110.5 - (x - 12) / 6; the lettering,
// extrusion included, is sheared to that slope and centred on it.
double Lettering::Row(int x, int y) const {
    double maskTop = PathCentre(x + 0.5) - (text_.height + Depth) / 2.0;
    return y + 0.5 - maskTop - capTop_;
}

bool Lettering::Face(int x, int y) const {
    double v = Row(x, y) + capTop_ - 0.5;
    int v0 = int(std::floor(v));
    double f = v - v0;
    int u = x - left_;
    return (1 - f) * text_.at(u, v0) + f * text_.at(u, v0 + 1) >= 128;
}

int Lettering::ExtrusionStep(int x, int y) const {
    for (int k = 1; k <= Depth; ++k)
        if (Face(x - k, y - k)) return k;
    return 0;
}

// The face, lit from above: white along the top edges and two rows of
// pale ice under it, so the highlight fades into the letter instead of
// standing on it as a stroke; pale ice down the left edges; then the cyan
// body and, below the middle of the cap height, deeper ice. Where the two
// meet, the pixels that the band edge cuts near the middle take both
// shades in a checker, so the edge runs smoothly along the slant instead
// of in steps of six pixels.
uint8_t Lettering::FaceShade(int x, int y) const {
    if (!Face(x, y - 1)) return FirstShade;
    if (!Face(x, y - 2) || !Face(x, y - 3) || !Face(x - 1, y)) return FirstShade + 1;
    constexpr double Edge = 16.0; // rows below the cap height
    const double above = std::clamp(Edge - (Row(x, y) - 0.5), 0.0, 1.0); // of the pixel
    const bool upper = above >= 0.7 || (above > 0.3 && (x + y) % 2 == 0);
    return uint8_t(FirstShade + (upper ? 2 : 3));
}

// The extrusion's sides are turned from the light: those under an edge of
// the face darker than those right of an upright stroke, and both darker
// towards the back.
uint8_t Lettering::ExtrusionShade(int x, int y, int step) const {
    int up = 1, across = 1;
    while (up <= Depth + 1 && !Face(x, y - up)) ++up;
    while (across <= Depth + 1 && !Face(x - across, y)) ++across;
    const bool under = up < across;
    const int back = step > Depth / 2 ? 1 : 0;
    return uint8_t(FirstShade + (under ? 5 : 4) + back + (under && step == Depth ? 1 : 0));
}

void Lettering::Paint(art::IndexedImage& picture) const {
    for (int y = CellSize; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            if (Face(x, y))
                picture.at(x, y) = FaceShade(x, y);
            else if (int step = ExtrusionStep(x, y))
                picture.at(x, y) = ExtrusionShade(x, y, step);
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
        for (int x = 0; x < CellCount * CellSize; ++x) background.at(x, y) = 0;
    art::IndexedImage screen = background;
    screen.palette = shown;
    auto draw = [&](int x, int y, int cell, bool opaque) {
        for (int i = 0; i < CellSize; ++i)
            for (int j = 0; j < CellSize; ++j) {
                uint8_t s = picture.at(cell * CellSize + j, i), b = background.at(x + j, y + i);
                uint8_t& out = screen.at(x + j, y + i);
                out = s == Background              ? b
                      : (b < FirstShade || opaque) ? s
                                                   : uint8_t(8 * s + b + 15);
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
        for (int x = 0; x < CellCount * CellSize; ++x) picture.at(x, y) = Background;
    const std::array<CellMap, CellCount> cells = ReadCells(assets + "/sprite-cells.txt");
    for (int cell = 0; cell < CellCount; ++cell) PaintMonogram(picture, cell, cells[size_t(cell)]);
    Lettering().Paint(picture);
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
