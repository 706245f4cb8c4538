// The equalizer picture: a snowy valley at night under a moon, a snowman on
// the left, a fir tree on the right and six snowy stumps in the middle from
// which the bars (stacks of a snow-capped post) grow. The sky behind the
// bars is the flat background entry 255, since shrinking bars are cleared
// with it. The picture must code into 12444 bytes, so it is made of flat
// areas and horizontal runs, with detail only on the objects.
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "closing.h"

namespace closing {

namespace {

constexpr uint8_t SkyBack = 255;
// The sky above the bars: one entry per band, darkest at the top, each a
// single step of blue lighter than the one above, so that the bands do
// not show; the lightest is one step darker than the background.
constexpr Ramp Sky{88, 14}, Halo{102, 4};
constexpr Ramp Stars{9, 4}, Moon{13, 12}, Snow{32, 16}, Fir{48, 12}, Wood{60, 10}, Coal{70, 3},
    Carrot{73, 4}, Scarf{77, 6}, Hat{83, 4};

constexpr int BarLeft = 45, BarPitch = 28, BarWidth = 26, BarCount = 6;
constexpr int TileLeft = 100, TileTop = 100, TileW = 26, TileH = 18;
constexpr int BarFoot = 144, SweepTop = 84;

art::Palette EqualizerPalette() {
    art::Palette p{};
    Spread(p, Sky, {{1, 1, 7}, {2, 3, 11}, {3, 4, 15}, {4, 6, 19}});
    Spread(p, Halo, {{2, 3, 12}, {3, 5, 17}, {5, 7, 21}, {7, 9, 24}}); // the moon's halo
    p[SkyBack] = {4, 6, 20};
    Spread(p, Stars, {{16, 18, 30}, {40, 42, 52}, {63, 63, 63}});
    Spread(p, Moon, {{12, 14, 28}, {30, 32, 42}, {48, 48, 52}, {60, 60, 56}, {63, 63, 60}});
    Spread(p, Snow,
           {{6, 8, 24},
            {14, 18, 36},
            {26, 32, 48},
            {40, 46, 58},
            {52, 56, 62},
            {62, 62, 63},
            {63, 63, 58}});
    Spread(p, Fir, {{0, 3, 6}, {1, 8, 10}, {3, 15, 14}, {8, 24, 18}, {16, 32, 22}});
    Spread(p, Wood, {{6, 3, 6}, {16, 8, 6}, {28, 16, 8}, {40, 26, 14}, {50, 36, 22}});
    Spread(p, Coal, {{2, 2, 4}, {8, 8, 12}, {20, 20, 26}});
    Spread(p, Carrot, {{30, 8, 2}, {50, 20, 4}, {62, 36, 10}, {63, 50, 24}});
    Spread(p, Scarf, {{16, 2, 6}, {34, 4, 8}, {50, 10, 10}, {62, 26, 18}});
    Spread(p, Hat, {{2, 2, 6}, {6, 6, 12}, {12, 12, 20}, {22, 22, 32}});
    return p;
}

// The sky: bands getting lighter toward the horizon, stars and the moon.
void PaintSky(art::IndexedImage& image) {
    for (int y = 0; y < image.height; ++y) {
        int band = y * Sky.count / SweepTop;
        uint8_t c = band < Sky.count ? uint8_t(Sky.first + band) : SkyBack;
        for (int x = 0; x < image.width; ++x) image.at(x, y) = c;
    }
    // Stars: a fixed scatter, brighter ones rarer; none near the moon.
    unsigned seed = 1225;
    for (int i = 0; i < 70; ++i) {
        seed = seed * 1103515245u + 12345u;
        int x = int((seed >> 8) % 320u);
        seed = seed * 1103515245u + 12345u;
        int y = int((seed >> 8) % 82u);
        seed = seed * 1103515245u + 12345u;
        int level = int((seed >> 8) % 7u);
        if (std::abs(x - 72) < 22 && std::abs(y - 30) < 22) continue;
        image.at(x, y) = uint8_t(Stars.first + std::min(level / 2, 3));
        if (level == 6 && x > 0 && x < 319 && y > 0) {
            // A few bright ones twinkle with a small cross.
            image.at(x - 1, y) = image.at(x + 1, y) = image.at(x, y - 1) = image.at(x, y + 1) =
                uint8_t(Stars.first);
        }
    }
    // A faint halo around the moon: rings of lighter shades toward it, their
    // edges softened by an ordered dither, drawn where they are lighter than
    // the sky, so that lower down the outer rings fade into it.
    const float haloRadii[] = {30, 25, 20.5f, 17};
    for (int y = 0; y < 84; ++y)
        for (int x = 0; x < 145; ++x) {
            float d = Length(Vec{float(x) - 72, float(y) - 30}) + (Bayer(x, y) - 0.5f) * 2.5f;
            int ring = int(std::count_if(std::begin(haloRadii), std::end(haloRadii),
                                         [d](float r) { return d < r; }));
            uint8_t halo = uint8_t(Halo.first + ring - 1);
            if (ring > 0 && image.palette[halo].b > image.palette[image.at(x, y)].b)
                image.at(x, y) = halo;
        }
    std::vector<Layer> moon;
    auto craters = [](Vec p) {
        float c = 0;
        const float spots[][3] = {{66, 25, 3.5f}, {77, 33, 4.5f}, {70, 37, 2.5f}, {80, 22, 2.5f}};
        for (const auto& s : spots)
            if (Length(p - Vec{s[0], s[1]}) < s[2]) c -= 0.16f;
        return c;
    };
    moon.push_back({Ellipse({72, 30}, 13, 13), Moon, 13, 0.1f, craters, nullptr});
    PaintLayers(image, moon, {}, 0.0f);
}

// The ground: a snow field lying flat under the bars and rising into hills
// at both sides, shaded in long horizontal bands: moonlit crests, drifts
// across the foreground and the blue shadows that the moon casts.
float GroundTop(int x) {
    float fx = float(x);
    float rise = std::max(0.0f, (44 - fx) / 44);
    float left = 30 * std::pow(rise, 1.4f) + 2 * std::sin(fx * 0.2f) * rise;
    float right = 24 * std::pow(std::max(0.0f, (fx - 211) / 109), 0.9f) +
                  3 * std::sin(fx * 0.05f) * std::max(0.0f, (fx - 211) / 109);
    return 145 - std::max(left, right);
}

void PaintGround(art::IndexedImage& image) {
    for (int x = 0; x < 320; ++x) {
        int top = int(std::lround(GroundTop(x)));
        for (int y = std::max(top, 0); y < 200; ++y) {
            float depth = float(y - top);
            float v = 0.5f + 0.12f * float(y - 145) / 55;
            if (depth < 1)
                v = 0.9f;
            else if (depth < 3)
                v = 0.72f;
            for (int k = 0; k < 3; ++k) {
                // A drift: its crest is lit, its lee side in shadow. Two
                // waves of unrelated lengths make the crest wander, and a
                // third lets it swell, thin out and break off, as wind
                // leaves drifts.
                float fx = float(x), fk = float(k);
                float crest = 161 + 13 * fk + 3.5f * std::sin(fx / (23 + 7 * fk) + fk * 2) +
                              1.8f * std::sin(fx / (8.7f + 2.9f * fk) + fk * 5);
                float swell = 0.5f + 0.5f * std::sin(fx / (37 + 11 * fk) + fk * 1.7f) *
                                         std::cos(fx / (13 + 5 * fk) + fk);
                if (swell < 0.22f) continue;
                float d = float(y) - crest, lee = 1.5f + 4 * swell;
                if (d >= -1 && d < 0)
                    v += 0.1f + 0.14f * swell;
                else if (d >= 0 && d < lee)
                    v -= (0.14f - 0.1f * d / lee) * swell;
            }
            // Shadows cast by the snowman and the tree, away from the moon.
            auto inShadow = [&](float cx, float cy, float rx, float ry) {
                float dx = (float(x) - cx) / rx, dy = (float(y) - cy) / ry;
                return dx * dx + dy * dy < 1;
            };
            if (inShadow(50, 166, 22, 4) || inShadow(292, 158, 34, 4.5f)) v -= 0.2f;
            int level = std::clamp(int(v * 15), 0, 15);
            image.at(x, y) = uint8_t(Snow.first + level);
        }
    }
}

// A snow-capped post: the tile that the bars are stacked from.
std::vector<Layer> TileLayers(Vec at) {
    std::vector<Layer> l;
    Vec c{at.x + 13, at.y};
    l.push_back({Polygon({{c.x - 5, at.y + 8},
                          {c.x + 5, at.y + 8},
                          {c.x + 5, at.y + 40},
                          {c.x - 5, at.y + 40}}),
                 Wood, 5, 0.1f, nullptr, nullptr});
    l.push_back({Union(Ellipse({c.x, at.y + 7}, 12, 5.2f), Ellipse({c.x - 2, at.y + 5}, 8, 3.6f)),
                 Snow, 5, 0.1f, nullptr, nullptr});
    return l;
}

void PaintTile(art::IndexedImage& image) {
    for (int y = TileTop; y < TileTop + TileH; ++y)
        for (int x = TileLeft; x < TileLeft + TileW; ++x) image.at(x, y) = SkyBack;
    art::IndexedImage tile(TileW, TileH, SkyBack);
    PaintLayers(tile, TileLayers({0, 0}), {}, 0.0f);
    // The stem's rows must be alike, since the bottom one repeats under a
    // raised bar.
    for (int y = 12; y < TileH; ++y)
        for (int x = 0; x < TileW; ++x) tile.at(x, y) = tile.at(x, TileH - 1);
    for (int x = 0; x < TileW; ++x) tile.at(x, 0) = tile.at(x, 1) = SkyBack;
    for (int y = 0; y < TileH; ++y)
        for (int x = 0; x < TileW; ++x) image.at(TileLeft + x, TileTop + y) = tile.at(x, y);
}

// The stumps the bars stand on, just below their feet: round trunks shaded
// like the posts above them, flaring into roots at the foot, with shallow
// bark grooves and snow on top and heaped around them.
void PaintBarBases(art::IndexedImage& image) {
    std::vector<Layer> l;
    for (int b = 0; b < BarCount; ++b) {
        float cx = float(BarLeft + b * BarPitch) + 13;
        float top = BarFoot + 1;
        Sdf trunk = Polygon({{cx - 9.5f, top},
                             {cx + 9.5f, top},
                             {cx + 10, top + 7},
                             {cx + 11, top + 11},
                             {cx + 12, top + 13},
                             {cx - 12, top + 13},
                             {cx - 11, top + 11},
                             {cx - 10, top + 7}});
        Sdf round = Polygon({{cx - 10, -400}, {cx + 10, -400}, {cx + 10, 400}, {cx - 10, 400}});
        auto bark = [cx, b](Vec p) {
            float groove = std::sin((p.x - cx) * 1.25f + float(b) * 1.7f);
            return groove > 0.7f ? -0.22f : 0.0f;
        };
        // Roots reach out into the snow on both sides.
        Sdf roots = Union(Capsule({cx - 9, top + 8}, {cx - 12.5f, top + 12.5f}, 2.2f, 1.2f),
                          Capsule({cx + 9, top + 8.5f}, {cx + 12.5f, top + 12.5f}, 2, 1.1f));
        l.push_back({Union(trunk, roots), Wood, 10, 0.05f, bark, round});
        // Snow on the cut: an even cap (it spans the bar's whole width, where
        // the bar stands on it) with a lump and a drip that differ per stump.
        float lump = float(b % 3) * 3 - 3;
        l.push_back({Union(Ellipse({cx, top + 1}, 12.5f, 2.6f),
                           Union(Ellipse({cx - 6 + lump, top + 3}, 3, 2.5f),
                                 Ellipse({cx + 5 - lump * 0.5f, top + 4}, 2.5f, 3))),
                     Snow, 3, 0.15f, nullptr, nullptr});
        // Snow heaped around the foot, deeper on the side away from the moon.
        l.push_back({Union(Ellipse({cx, top + 13}, 15, 2.5f), Ellipse({cx + 6, top + 12.5f}, 6, 2)),
                     Snow, 2, -0.1f, nullptr, nullptr});
    }
    // Only below the bars' feet: above them the bars need plain sky.
    art::IndexedImage bases = image;
    PaintLayers(bases, l, {}, 0.0f);
    for (int y = BarFoot + 1; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) image.at(x, y) = bases.at(x, y);
}

void PaintSnowman(art::IndexedImage& image) {
    std::vector<Layer> l;
    auto snow = [&](Vec c, float r) {
        l.push_back({Ellipse(c, r, r * 0.95f), Snow, r * 0.9f, 0.05f, nullptr, nullptr});
    };
    // Clear of the left edge, and its right arm short of the bars' field,
    // which starts at column 45.
    snow({27, 150}, 15);
    snow({27, 126}, 11);
    snow({27, 107}, 8.5f);
    // Stick arms.
    l.push_back(
        {Union(Capsule({17, 124}, {7, 114}, 1, 0.7f), Capsule({9, 116}, {6, 117}, 0.6f, 0.6f)),
         Wood, 1, 0.0f, nullptr, nullptr});
    l.push_back({Union(Capsule({37, 124}, {42.5f, 111}, 1, 0.7f),
                       Capsule({41.5f, 114.5f}, {43.5f, 115.5f}, 0.6f, 0.6f)),
                 Wood, 1, 0.0f, nullptr, nullptr});
    l.push_back({Union(Capsule({19, 116.5f}, {35, 116.5f}, 2.2f, 2.2f),
                       Polygon({{29, 117}, {34, 117}, {36, 128}, {31, 128}})),
                 Scarf, 2.5f, 0.1f, nullptr, nullptr});
    l.push_back({Union(Polygon({{21, 92}, {33, 92}, {33, 101}, {21, 101}}),
                       Capsule({17.5f, 101}, {36.5f, 101}, 1.3f, 1.3f)),
                 Hat, 4, 0.1f, nullptr, nullptr});
    l.push_back(
        {Polygon({{26, 107.5f}, {26, 109.5f}, {34, 109}}), Carrot, 1.5f, 0.2f, nullptr, nullptr});
    for (Vec e : {Vec{24, 105}, Vec{30, 105}, Vec{27, 122}, Vec{27, 128}, Vec{27, 134}})
        l.push_back({Ellipse(e, 1.1f, 1.1f), Coal, 1, 0.0f, nullptr, nullptr});
    PaintLayers(image, l, {}, 0.0f);
}

void PaintFirTree(art::IndexedImage& image) {
    std::vector<Layer> l;
    const float cx = 266, top = 28, bottom = 150;
    l.push_back(
        {Polygon({{cx - 4, 140}, {cx + 4, 140}, {cx + 4.5f, bottom + 6}, {cx - 4.5f, bottom + 6}}),
         Wood, 4, -0.1f, nullptr, nullptr});
    const int tiers = 6;
    std::vector<Layer> boughs;
    for (int i = tiers - 1; i >= 0; --i) {
        float t0 = top + float(i) * (bottom - 10 - top) / tiers;
        float t1 = t0 + 30 + float(i) * 3;
        float half = 9 + float(i) * 7.5f;
        // Each tier is a skirt of boughs with a ragged lower edge.
        std::vector<Vec> pts{{cx, t0 - 4}};
        const int teeth = 4 + i;
        for (int k = 0; k <= teeth * 2; ++k) {
            float f = float(k) / float(teeth * 2);
            float x = cx + half * (f * 2 - 1);
            float y = t1 - (k % 2 ? 4.0f : 0.0f) - 3 * std::abs(f * 2 - 1);
            pts.push_back({x, y});
        }
        std::reverse(pts.begin() + 1, pts.end());
        Sdf tier = Polygon(pts);
        l.push_back({tier, Fir, 7, -0.05f, nullptr, nullptr});
        // Snow lying on the boughs: lumps along the tier's lower edge.
        Sdf lumps = Ellipse({cx, t0 + 1}, 3.5f, 4);
        for (int k = 0; k < teeth; ++k) {
            float f = (float(k) + 0.5f) / float(teeth) * 2 - 1;
            lumps = Union(lumps, Ellipse({cx + half * f * 0.9f, t1 - 8 - 3 * std::abs(f)},
                                         half / float(teeth) * 1.25f, 3.4f - float(k % 2)));
        }
        l.push_back({Intersect(tier, lumps), Snow, 2.5f, 0.15f, nullptr, nullptr});
    }
    l.push_back({Ellipse({cx, top - 5}, 2.5f, 2.5f), Stars, 2, 0.4f, nullptr, nullptr});
    PaintLayers(image, l, {}, 0.0f);
}

} // namespace

void PaintEqualizer(const std::string& assets, const std::string& previews) {
    art::IndexedImage image(art::PictureWidth, art::PictureHeight);
    image.palette = EqualizerPalette();
    PaintSky(image);
    PaintGround(image);
    PaintFirTree(image);
    PaintSnowman(image);
    PaintBarBases(image);
    PaintTile(image);
    art::SaveAndReport(assets + "/closing/equalizer.png", image);
    if (previews.empty()) return;
    // Mock-up: the tile cut out and the bars stacked to a few heights.
    art::IndexedImage shown = image;
    uint8_t tile[TileH][TileW];
    for (int y = 0; y < TileH; ++y)
        for (int x = 0; x < TileW; ++x) {
            tile[y][x] = shown.at(TileLeft + x, TileTop + y);
            shown.at(TileLeft + x, TileTop + y) = SkyBack;
        }
    const int heights[BarCount] = {40, 12, 28, 0, 43, 20};
    for (int b = 0; b < BarCount; ++b)
        for (int s = 0; s <= heights[b]; ++s)
            for (int y = 0; y < TileH; ++y)
                for (int x = 0; x < TileW; ++x)
                    shown.at(BarLeft + BarPitch * b + x, 127 - s + y) = tile[y][x];
    art::SavePreview(previews + "/equalizer.png", image, 3, 3);
    art::SavePreview(previews + "/equalizer-bars.png", shown, 3, 3);
}

} // namespace closing
