// The credits scene's images: the candle with its flame and the waving
// gift-bringer. All of them use palette entries 0 to 127 on black, since
// the scene marks text by setting bit 7 of the pixels under it.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "assets.h"
#include "closing.h"
#include "scenes/credits_layout.h"

namespace closing {

namespace {

constexpr Ramp Flame{1, 12}, FlameBlue{13, 4}, Wax{20, 16}, Coat{36, 16}, Fur{52, 14}, Skin{66, 10},
    Sack{76, 14}, Leather{90, 8}, Gold{98, 10}, Wrap{108, 10}, Halo{118, 10};

constexpr int FlameW = assets::CreditsFlamesWidth, FlameH = assets::CreditsFlamesHeight,
              FlameFrames = assets::CreditsFlamesCount;
constexpr int CandleW = assets::CreditsCandleWidth, CandleH = assets::CreditsCandleHeight;
constexpr int ArmW = assets::CreditsArmsWidth, ArmH = assets::CreditsArmsHeight,
              ArmFrames = assets::CreditsArmsCount;
constexpr int FigureW = assets::CreditsFigureWidth, FigureH = assets::CreditsFigureHeight;
// Where the arm frames lie over the figure, in the figure's coordinates.
constexpr int ArmLeft = CreditsArmLeft - CreditsFigureLeft,
              ArmTop = CreditsArmTop - CreditsFigureTop;

// The candle's body, in candle coordinates (column 0 is the screen's column
// CreditsCandleLeft, row 0 its row CreditsCandleTop). The top surface lies above row 0, inside the
// flame frames, which show it; below row 0 every row of the body is alike,
// so that the flame can sink into the candle row by row without a seam.
constexpr float CandleAxis = 9.0f, CandleRadius = 7.0f, CandleTop = -5.0f;

std::vector<Layer> CandleLayers(float top) {
    Sdf body = Polygon({{CandleAxis - CandleRadius, top},
                        {CandleAxis + CandleRadius, top},
                        {CandleAxis + CandleRadius, 140},
                        {CandleAxis - CandleRadius, 140}});
    Sdf tube = Polygon({{CandleAxis - CandleRadius, -400},
                        {CandleAxis + CandleRadius, -400},
                        {CandleAxis + CandleRadius, 400},
                        {CandleAxis - CandleRadius, 400}});
    std::vector<Layer> layers;
    layers.push_back({Union(body, Ellipse({CandleAxis, top}, CandleRadius, 2.2f)), Wax, 7, 0.08f,
                      nullptr, tube});
    // Wax running over the rim, moving down with the top as it burns.
    for (auto [x, len] : {std::pair{3.2f, 3.0f}, {12.8f, 2.2f}, {7.0f, 1.5f}})
        layers.push_back({Capsule({x, top + 0.5f}, {x + 0.2f, top + len}, 1.3f, 1.1f), Wax, 2, 0.2f,
                          nullptr, nullptr});
    // The pool of molten wax, lit from the flame above.
    layers.push_back({Ellipse({CandleAxis, top - 0.3f}, CandleRadius - 1.2f, 1.6f), Wax, 3, 0.45f,
                      nullptr, nullptr});
    return layers;
}

// A brass candlestick, turned like a chamberstick's: the candle stands in
// a cup under a rolled rim, the cup narrows to a knop on a short stem and
// the stem flares into a domed foot that ends above the screen's bottom
// row. Below the rim it is wider than the candle, as far as the image
// allows.
void PaintCandleHolder(art::IndexedImage& candle) {
    const float c = CandleAxis;
    // The holder is turned on its axis: every part is as round as it is wide.
    auto turned = [c](float half) {
        return Polygon({{c - half, -400}, {c + half, -400}, {c + half, 400}, {c - half, 400}});
    };
    std::vector<Layer> holder;
    holder.push_back({Polygon({{c - 7.5f, 109}, {c + 7.5f, 109}, {c + 5, 115.5f}, {c - 5, 115.5f}}),
                      Gold, 6, 0.0f, nullptr, turned(7.5f)});
    holder.push_back({Capsule({c - 6.8f, 109.5f}, {c + 6.8f, 109.5f}, 1.7f, 1.7f), Gold, 1.7f,
                      0.12f, nullptr, nullptr});
    holder.push_back({Polygon({{c - 1.8f, 115}, {c + 1.8f, 115}, {c + 1.8f, 121}, {c - 1.8f, 121}}),
                      Gold, 2, -0.05f, nullptr, turned(1.8f)});
    holder.push_back({Ellipse({c, 117.2f}, 3.4f, 1.6f), Gold, 1.6f, 0.05f, nullptr, nullptr});
    holder.push_back(
        {Union(Polygon({{c - 3, 120}, {c + 3, 120}, {c + 8.6f, 123.6f}, {c - 8.6f, 123.6f}}),
               Ellipse({c, 123.6f}, 8.6f, 1.4f)),
         Gold, 3, 0.0f, nullptr, nullptr});
    art::IndexedImage layer(CandleW, CandleH);
    PaintLayers(layer, holder, {}, 0.0f);
    for (int y = 0; y < CandleH; ++y)
        for (int x = 0; x < CandleW; ++x) {
            // Below the rim the candle is hidden in the cup; beside the stem
            // and under the foot the image is dark.
            if (y > 110) candle.at(x, y) = 0;
            if (layer.at(x, y)) candle.at(x, y) = layer.at(x, y);
        }
}

struct FlameShape {
    float height, sway, width;
};

// The flame as a curved teardrop: distance to its outline, and where along
// its height (0 at the base, 1 at the tip) the nearest part of it lies.
float FlameDistance(const FlameShape& f, Vec base, Vec p, float& along) {
    float best = 1e9f;
    along = 0;
    for (int i = 0; i <= 24; ++i) {
        float t = float(i) / 24;
        Vec c{base.x + f.sway * t * t, base.y - f.height * t};
        float r = f.width * std::pow(1 - t, 0.75f) * std::min(1.0f, (t + 0.3f) / 0.4f);
        float d = Length(p - c) - r;
        if (d < best) best = d, along = t;
    }
    return best;
}

// The warm light around the flame, 0 to 1: a bright corona that falls off
// quickly with the distance from the flame's outline, over a faint wide
// haze, both faded out before the frame's edges so that its rectangle
// never shows.
float FlameGlow(const FlameShape& f, Vec base, int x, int y) {
    float along;
    Vec p{float(x) + 0.5f, float(y) + 0.5f};
    float corona = std::exp(-std::max(0.0f, FlameDistance(f, base, p, along)) / 2.2f);
    Vec centre{base.x + f.sway * 0.3f, base.y - f.height * 0.45f};
    float dx = (p.x - centre.x) / 9, dy = (p.y - centre.y) / 12;
    float haze = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
    float edge = std::min({p.x, float(FlameW) - p.x, p.y - 1, float(FlameH) - p.y}) / 3;
    return std::min(1.0f, 0.6f * corona + 0.25f * haze) * std::clamp(edge, 0.0f, 1.0f);
}

art::IndexedImage FlameFrame(const FlameShape& f, const std::vector<Layer>& candleTop) {
    art::IndexedImage frame(FlameW, FlameH);
    // The candle top: frame column 2 is candle column 0; the frame's last
    // row is the row just above the candle image.
    PaintLayers(frame, candleTop, {2, float(FlameH)}, 0.0f);
    const Vec base{CandleAxis + 2 + 0.5f, float(FlameH) + CandleTop - 3.2f};
    for (int y = 1; y < FlameH; ++y)
        for (int x = 0; x < FlameW; ++x) {
            float inside = 0, heat = 0, along = 0;
            for (int s = 0; s < 9; ++s) {
                Vec p{float(x) + (float(s % 3) + 0.5f) / 3, float(y) + (float(s / 3) + 0.5f) / 3};
                float t;
                float d = FlameDistance(f, base, p, t);
                if (d < 0) {
                    inside += 1;
                    heat += std::min(1.0f, -d / f.width * 1.6f);
                    along += t;
                }
            }
            if (inside < 2) {
                if (frame.at(x, y) == 0) {
                    int level = int(std::floor(FlameGlow(f, base, x, y) * float(Halo.count) +
                                               Bayer(x, y) - 0.5f));
                    if (level > 0)
                        frame.at(x, y) = uint8_t(Halo.first + std::min(level, Halo.count) - 1);
                }
                continue;
            }
            heat /= inside;
            along /= inside;
            float coverage = inside / 9;
            if (along < 0.13f && heat < 0.55f) {
                // The blue foot of the flame around the wick.
                int level = int(std::lround(heat * coverage * 3.5f));
                frame.at(x, y) = uint8_t(FlameBlue.first + std::clamp(level, 0, 3));
                continue;
            }
            float v = coverage * (0.25f + 0.85f * heat) - 0.25f * along * along;
            int level =
                int(std::lround(std::clamp(v, 0.0f, 1.0f) * 11 + (Bayer(x, y) - 0.5f) * 0.6f));
            frame.at(x, y) = uint8_t(Flame.first + std::clamp(level, 0, 11));
        }
    // The wick: dark, with a glowing tip inside the flame.
    int wx = int(base.x);
    for (int y = int(base.y) + 1; y <= int(float(FlameH) + CandleTop - 1.5f); ++y)
        frame.at(wx, y) = uint8_t(Leather.first + 1);
    frame.at(wx, int(base.y)) = uint8_t(Flame.first + 2);
    for (int x = 0; x < FlameW; ++x) frame.at(x, 0) = 0;
    return frame;
}

// The gift-bringer is drawn in units of its own and shown at FigureScale
// of them at the foot of its image, so that his hat (from screen row 133)
// stays below the credits' last line (row 130).
constexpr float FigureScale = 0.7f, FigureDrop = 31, FigureMiddle = 47;
// A point of the figure's image in the drawing's units.
constexpr Vec Drawn(Vec image) {
    return {FigureMiddle + (image.x - FigureMiddle) / FigureScale,
            (image.y - FigureDrop) / FigureScale};
}
// The raised right arm: the upper arm out to the side, the forearm upright
// beside the head. Only the hand moves, turning about the wrist inside the
// cuff: in the seven rows between the credits' last line (down to image
// row 29) and the arm frames' bottom row (image row 37, which must stay as
// the figure has it).
constexpr Vec Shoulder{21, 36}, Elbow = Drawn({11, 47}), Wrist = Drawn({12, 38.6f}),
                                WavePivot = Drawn({12, 40});
constexpr float HandReach = 7.1f / FigureScale, MittenRadius = 2.8f / FigureScale;

// The gift-bringer in the drawing's units, with the right arm (on the
// viewer's left) raised and its forearm turned by `wave` radians.
std::vector<Layer> FigureLayers(float wave) {
    auto sackFolds = [](Vec p) {
        // Creases radiating from the gathered neck.
        float a = std::atan2(p.y - 22, p.x - 60);
        return 0.1f * std::sin(a * 9) * std::min(1.0f, Length(p - Vec{60, 22}) / 20);
    };
    auto furCurls = [](Vec p) { return 0.07f * std::sin(p.x * 1.9f) * std::sin(p.y * 1.3f + p.x); };
    auto beardCurls = [](Vec p) {
        return 0.09f * std::sin(p.x * 1.6f + std::sin(p.y * 0.7f) * 2) - 0.004f * (p.y - 30);
    };
    std::vector<Layer> l;
    // The sack hangs behind the body over the left shoulder.
    l.push_back({Ellipse({75, 50}, 19, 27), Sack, 12, 0.0f, sackFolds, nullptr});
    l.push_back({Capsule({66, 27}, {58, 24}, 5.5f, 3.2f), Sack, 4, 0.05f, sackFolds, nullptr});
    // A present peeking out of the sack.
    l.push_back(
        {Polygon({{64, 13}, {78, 10}, {80, 22}, {66, 25}}), Wrap, 4, 0.1f, nullptr, nullptr});
    l.push_back({Polygon({{70, 11.8f}, {72.5f, 11.3f}, {74.5f, 23}, {72, 23.6f}}), Gold, 1.5f, 0.1f,
                 nullptr, nullptr});
    l.push_back({Ellipse({71.5f, 10.5f}, 3.5f, 2), Gold, 2, 0.1f, nullptr, nullptr});
    l.push_back({Ellipse({72, 27}, 11, 4.5f), Sack, 3, -0.05f, sackFolds, nullptr});
    // Short legs in boots under the coat.
    l.push_back(
        {Union(Ellipse({28, 87}, 9, 4.5f), Polygon({{23, 78}, {33, 78}, {34, 87}, {22, 87}})),
         Leather, 4, -0.05f, nullptr, nullptr});
    l.push_back(
        {Union(Ellipse({49, 87}, 9, 4.5f), Polygon({{43, 78}, {53, 78}, {54, 87}, {42, 87}})),
         Leather, 4, -0.05f, nullptr, nullptr});
    // The coat.
    Sdf coat =
        Polygon({{16, 50}, {20, 38}, {28, 33}, {48, 33}, {56, 38}, {60, 50}, {65, 82}, {11, 82}});
    l.push_back({coat, Coat, 12, 0.02f, nullptr, nullptr});
    // Left arm holding the sack's neck over the shoulder.
    l.push_back({Union(Capsule({55, 40}, {63, 54}, 6, 5), Capsule({63, 54}, {59, 33}, 5, 4.2f)),
                 Coat, 5, 0.0f, nullptr, nullptr});
    // Right arm, raised; the hand waves about the wrist.
    l.push_back({Capsule(Shoulder, Elbow, 6, 5), Coat, 5, 0.0f, nullptr, nullptr});
    l.push_back({Capsule(Elbow, Wrist, 5, 4.5f), Coat, 5, 0.05f, nullptr, nullptr});
    // Fur: hem, front band, cuffs.
    l.push_back({Polygon({{11.5f, 77}, {64.5f, 77}, {65.5f, 84}, {10.5f, 84}}), Fur, 3.5f, 0.05f,
                 furCurls, nullptr});
    l.push_back(
        {Polygon({{35, 40}, {41, 40}, {42, 78}, {34, 78}}), Fur, 3, 0.05f, furCurls, nullptr});
    l.push_back({Capsule({59.5f, 35}, {59, 32.5f}, 5, 5), Fur, 3, 0.05f, furCurls, nullptr});
    // Belt and buckle.
    l.push_back({Polygon({{13.5f, 58}, {62.5f, 58}, {63, 64}, {13, 64}}), Leather, 3, 0.12f,
                 nullptr, nullptr});
    l.push_back({Subtract(Polygon({{33, 56.5f}, {43, 56.5f}, {43, 65.5f}, {33, 65.5f}}),
                          Polygon({{35.5f, 59}, {40.5f, 59}, {40.5f, 63}, {35.5f, 63}})),
                 Gold, 1.5f, 0.05f, nullptr, nullptr});
    // Bare hands, which stand out from the white fur: the waving one, its
    // thumb out toward the head, and over its wrist the cuff, which stays.
    Vec dir{std::sin(wave), -std::cos(wave)}, across{-dir.y, dir.x};
    Vec hand = WavePivot + dir * HandReach;
    l.push_back(
        {Union(
             Union(Ellipse(hand, MittenRadius, MittenRadius), Capsule(WavePivot, hand, 2.2f, 2.6f)),
             Capsule(hand + across * 1.8f, hand + across * 4.4f + dir * 1.8f, 1.7f, 1.4f)),
         Skin, 4, 0.05f, nullptr, nullptr});
    l.push_back({Capsule(Wrist - Vec{4.0f, 0}, Wrist + Vec{4.0f, 0}, 3.2f, 3.2f), Fur, 3, 0.05f,
                 furCurls, nullptr});
    l.push_back({Ellipse({58, 28}, 4.5f, 4), Skin, 4, 0.05f, nullptr, nullptr});
    // Head: hair, face, beard, moustache, nose, eyes, brows.
    l.push_back({Union(Ellipse({29.5f, 22}, 4, 6), Ellipse({46.5f, 22}, 4, 6)), Fur, 3, 0.0f,
                 furCurls, nullptr});
    l.push_back({Ellipse({38, 22}, 8.5f, 7.5f), Skin, 6, 0.05f, nullptr, nullptr});
    l.push_back({Union(Ellipse({38, 33}, 12.5f, 10), Polygon({{27, 34}, {49, 34}, {38, 51}})), Fur,
                 7, 0.05f, beardCurls, nullptr});
    l.push_back({Union(Ellipse({34, 28}, 5, 2.4f), Ellipse({42, 28}, 5, 2.4f)), Fur, 2.5f, 0.1f,
                 nullptr, nullptr});
    l.push_back({Ellipse({38, 25.5f}, 2.4f, 2.1f), Skin, 2.4f, 0.25f, nullptr, nullptr});
    l.push_back({Union(Ellipse({34.3f, 21.5f}, 1.1f, 1.3f), Ellipse({41.7f, 21.5f}, 1.1f, 1.3f)),
                 Leather, 1, 0.0f, nullptr, nullptr});
    l.push_back({Union(Capsule({32, 18.2f}, {36, 17.6f}, 0.9f, 0.9f),
                       Capsule({40, 17.6f}, {44, 18.2f}, 0.9f, 0.9f)),
                 Fur, 1, 0.2f, nullptr, nullptr});
    // The hat flops over to the right and ends in a pompom.
    l.push_back({Polygon({{28, 16}, {32, 6}, {40, 2}, {50, 4}, {58, 9}, {61, 13}, {50, 16}}), Coat,
                 6, -0.12f, nullptr, nullptr});
    l.push_back(
        {Capsule({28.5f, 15.5f}, {48.5f, 15.5f}, 3.2f, 3.2f), Fur, 3, 0.05f, furCurls, nullptr});
    l.push_back({Ellipse({61, 13}, 4.2f, 4.2f), Fur, 4, 0.05f, furCurls, nullptr});
    return l;
}

Layer Shrunk(const Layer& l) {
    auto drawn = [](Vec p) { return Drawn(p); };
    Layer out = l;
    out.roundness = l.roundness * FigureScale;
    out.shape = [shape = l.shape, drawn](Vec p) { return shape(drawn(p)) * FigureScale; };
    if (l.form) out.form = [form = l.form, drawn](Vec p) { return form(drawn(p)) * FigureScale; };
    if (l.extra) out.extra = [extra = l.extra, drawn](Vec p) { return extra(drawn(p)); };
    return out;
}

art::IndexedImage FigureCanvas(float wave) {
    art::IndexedImage canvas(FigureW - ArmLeft, FigureH);
    std::vector<Layer> layers;
    for (const Layer& l : FigureLayers(wave)) layers.push_back(Shrunk(l));
    PaintLayers(canvas, layers, {float(-ArmLeft), 0}, 0.45f);
    return canvas;
}

art::IndexedImage Strip(const std::vector<art::IndexedImage>& cells) {
    art::IndexedImage strip(cells[0].width * int(cells.size()), cells[0].height);
    for (size_t c = 0; c < cells.size(); ++c)
        for (int y = 0; y < strip.height; ++y)
            for (int x = 0; x < cells[0].width; ++x)
                strip.at(int(c) * cells[0].width + x, y) = cells[c].at(x, y);
    return strip;
}

// Marks the text of one page of the credits on a screen as the scene does.
void MarkPage(art::IndexedImage& screen, const std::string& assets, int page) {
    art::IndexedImage font = art::ReadIndexedPng(assets + "/closing/credits-font.png");
    std::ifstream widthFile(assets + "/closing/credits-widths.txt");
    std::vector<int> widths((std::istream_iterator<int>(widthFile)), std::istream_iterator<int>());
    std::ifstream text(assets + "/closing/credits-text.txt");
    std::string line;
    const int first = page * CreditsLinesPerPage;
    for (int n = 0; std::getline(text, line) && n < first + CreditsLinesPerPage; ++n) {
        if (n < first) continue;
        std::vector<int> glyphs; // -1 for a space
        for (size_t i = 0; i < line.size(); ++i) {
            unsigned char ch = (unsigned char)line[i];
            if (ch == ' ')
                glyphs.push_back(-1);
            else if (ch >= 'A' && ch <= 'Z')
                glyphs.push_back(ch - 'A');
            else if (ch == 0xC3 && i + 1 < line.size()) {
                unsigned char next = (unsigned char)line[++i];
                glyphs.push_back(next == 0x85 ? 26 : next == 0x84 ? 27 : 28);
            }
        }
        int width = 0;
        for (int g : glyphs) width += g < 0 ? CreditsSpaceWidth : widths[size_t(g)] + 1;
        int x = CreditsTextCentre - width / 2;
        int row = CreditsTextTop + CreditsLineSpacing * (n - first);
        for (int g : glyphs) {
            if (g < 0) {
                x += CreditsSpaceWidth;
                continue;
            }
            for (int r = 0; r < assets::CreditsGlyphsHeight; ++r)
                for (int c = 0; c < widths[size_t(g)]; ++c)
                    if (font.at(g * assets::CreditsGlyphsWidth + c, r))
                        screen.at(x + c, row + r) ^= CreditsTextMark;
            x += widths[size_t(g)] + 1;
        }
    }
}

// The scene as it looks with a page at full glow, for judging the art.
void PreviewScene(const std::string& assets, const std::string& previews, int page,
                  const art::Palette& palette, const art::IndexedImage& candle,
                  const art::IndexedImage& flame, const art::IndexedImage& figure,
                  const art::IndexedImage& arm) {
    art::IndexedImage screen(320, 200);
    screen.palette = palette;
    for (int i = 0; i < CreditsImageColours; ++i) {
        auto pull = [](int base, int glow) {
            return uint8_t(base + (62 * ((glow - base) * 256 / 63)) / 256);
        };
        const art::Rgb6& c = palette[size_t(i)];
        screen.palette[size_t(CreditsImageColours + i)] = {
            pull(c.r, CreditsGlowRed), pull(c.g, CreditsGlowGreen), pull(c.b, CreditsGlowBlue)};
    }
    auto place = [&](const art::IndexedImage& image, int cellX, int width, int height, int left,
                     int top) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) screen.at(left + x, top + y) = image.at(cellX + x, y);
    };
    place(candle, 0, CandleW, CandleH, CreditsCandleLeft, CreditsCandleTop);
    place(figure, 0, FigureW, FigureH, CreditsFigureLeft, CreditsFigureTop);
    const int drop = 12;
    place(flame, FlameW, FlameW, FlameH, CreditsFlameLeft, CreditsFlameTop + drop);
    place(arm, 3 * ArmW, ArmW, ArmH, CreditsArmLeft, CreditsArmTop);
    MarkPage(screen, assets, page);
    art::SavePreview(previews + "/credits-scene-" + std::to_string(page) + ".png", screen, 3, 3);
}

} // namespace

art::Palette CreditsPalette() {
    art::Palette p{};
    Spread(p, Flame,
           {{16, 7, 0},
            {34, 17, 0},
            {50, 32, 4},
            {60, 45, 10},
            {63, 54, 20},
            {63, 61, 40},
            {63, 63, 60}});
    Spread(p, FlameBlue, {{2, 4, 18}, {8, 14, 40}, {22, 30, 58}, {40, 44, 60}});
    Spread(p, Wax,
           {{8, 6, 9},
            {20, 16, 18},
            {38, 28, 22},
            {52, 40, 30},
            {60, 52, 40},
            {63, 60, 50},
            {63, 63, 58}});
    // The old green robe of the winter gift-bringer: the credits glow
    // toward bright red, and letters crossing the hat, the raised arm and
    // the shoulders must stand out from them. Shadows blue-green,
    // highlights yellow-green.
    Spread(p, Coat,
           {{2, 4, 8},
            {3, 9, 11},
            {4, 15, 13},
            {6, 22, 14},
            {10, 30, 15},
            {18, 39, 17},
            {32, 49, 22}});
    Spread(p, Fur,
           {{8, 10, 20}, {20, 24, 36}, {34, 38, 48}, {46, 50, 56}, {56, 58, 60}, {63, 63, 58}});
    Spread(p, Skin, {{16, 9, 5}, {32, 18, 12}, {48, 30, 22}, {59, 42, 32}, {63, 52, 43}});
    Spread(p, Sack,
           {{6, 3, 4},
            {14, 9, 6},
            {24, 14, 8},
            {34, 22, 11},
            {44, 32, 16},
            {53, 43, 25},
            {60, 53, 36}});
    Spread(p, Leather, {{2, 2, 5}, {6, 5, 10}, {11, 10, 16}, {18, 17, 25}, {30, 29, 38}});
    Spread(p, Gold, {{14, 8, 2}, {30, 18, 4}, {46, 33, 8}, {58, 48, 16}, {63, 60, 36}});
    // The present in the sack: an icy blue wrapping under a gold ribbon.
    Spread(p, Wrap,
           {{2, 3, 12}, {5, 9, 24}, {10, 18, 36}, {18, 30, 48}, {32, 44, 58}, {48, 56, 63}});
    // The flame's glow on the dark: warm and dim, yellower toward the flame.
    Spread(p, Halo, {{2, 1, 0}, {8, 4, 0}, {15, 8, 1}, {23, 13, 2}, {31, 19, 4}, {38, 25, 7}});
    return p;
}

void PaintCreditsImages(const std::string& assets, const std::string& previews) {
    art::Palette palette = CreditsPalette();

    art::IndexedImage candle(CandleW, CandleH);
    PaintLayers(candle, CandleLayers(-30), {}, 0.0f); // only the body reaches the image
    PaintCandleHolder(candle);
    candle.palette = palette;

    const FlameShape shapes[FlameFrames] = {{12.5f, 0.0f, 3.4f},
                                            {14.0f, 1.3f, 3.2f},
                                            {11.5f, -0.9f, 3.7f},
                                            {14.5f, -1.6f, 3.1f},
                                            {13.0f, 2.0f, 3.3f}};
    std::vector<Layer> top = CandleLayers(CandleTop);
    std::vector<art::IndexedImage> flames;
    for (const FlameShape& s : shapes) flames.push_back(FlameFrame(s, top));
    art::IndexedImage flame = Strip(flames);
    flame.palette = palette;

    const float waves[ArmFrames] = {-0.55f, -0.28f, 0.0f, 0.28f, 0.55f};
    std::vector<art::IndexedImage> canvases, arms;
    for (float w : waves) canvases.push_back(FigureCanvas(w));
    // Nothing outside the arm's rectangle may move, nor its right column or
    // bottom row, or the frames would not fit the figure.
    for (const art::IndexedImage& c : canvases)
        for (int y = 0; y < FigureH; ++y)
            for (int x = 0; x < c.width; ++x) {
                bool inArm = x < ArmW - 1 && y - ArmTop < ArmH - 1;
                if (!inArm && c.at(x, y) != canvases[0].at(x, y))
                    throw std::runtime_error("the waving arm leaves its rectangle at column " +
                                             std::to_string(x + ArmLeft) + ", row " +
                                             std::to_string(y) + " of the figure");
            }
    for (const art::IndexedImage& c : canvases) arms.push_back(art::Crop(c, 0, ArmTop, ArmW, ArmH));
    art::IndexedImage arm = Strip(arms);
    arm.palette = palette;
    art::IndexedImage figure = art::Crop(canvases[0], -ArmLeft, 0, FigureW, FigureH);
    figure.palette = palette;

    art::IndexedImage swatch(16, 8);
    swatch.palette = palette;
    for (int i = 0; i < 128; ++i) swatch.pixels[size_t(i)] = uint8_t(i);

    art::SaveAndReport(assets + "/closing/credits-palette.png", swatch);
    art::SaveAndReport(assets + "/closing/candle.png", candle);
    art::SaveAndReport(assets + "/closing/flame.png", flame);
    art::SaveAndReport(assets + "/closing/arm.png", arm);
    art::SaveAndReport(assets + "/closing/figure.png", figure);
    if (previews.empty()) return;
    art::SavePreview(previews + "/flame.png", flame, 8, 8);
    art::SavePreview(previews + "/arm.png", arm, 6, 6);
    art::SavePreview(previews + "/figure.png", figure, 6, 6);
    art::SavePreview(previews + "/candle.png", candle, 4, 4);
    for (int page : {0, 2, 17, 21, 23})
        PreviewScene(assets, previews, page, palette, candle, flame, figure, arm);
}

} // namespace closing
