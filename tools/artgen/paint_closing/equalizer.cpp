// The equalizer picture: a snowy valley at night under a full moon, a
// snowman on the left, a decorated fir tree on the right and six posts in
// the middle, planted in the snow, which grow as the bars (stacks of one
// tile: a post with a snow cap and icicles). The sky behind the
// bars is the flat background entry 255, since shrinking bars are cleared
// with it. The picture must code into 12444 bytes, so it is made of flat
// areas and horizontal runs, with detail only on the objects.
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "closing.h"
#include "scenes/equalizer_layout.h"

namespace closing {

namespace {

constexpr uint8_t SkyBack = EqualizerBackground;
// The sky above the bars: one entry per band, darkest at the top, each a
// single step of blue lighter than the one above, so that the bands do
// not show; the lightest is one step darker than the background.
constexpr Ramp Sky{88, 14};
// The moon's glow: sixteen shades a DAC step or two apart, so that it
// fades out without rings.
constexpr Ramp Halo{119, 16};
constexpr Ramp Stars{9, 4}, Moon{13, 12}, Snow{32, 16}, Fir{48, 12}, Wood{60, 10}, Coal{70, 3},
    Carrot{73, 4}, Scarf{77, 6}, Hat{83, 4};
// The tree's baubles (three colours of three shades each) and its star.
constexpr Ramp Baubles{106, 9}, TreeStar{115, 4};

// The moon: 13 pixels across by 11 rows, a circle on the 4:3 screen.
constexpr Vec MoonCentre{72, 30};
constexpr float MoonRx = 13, MoonRy = 11;

constexpr int TileLeft = BarTileLeft, TileTop = BarTileTop, TileW = BarTileWidth,
              TileH = BarTileHeight;
constexpr int BarFoot = BarFootRow, SweepTop = BarHighestTop;

art::Palette EqualizerPalette() {
    art::Palette p{};
    Spread(p, Sky, {{1, 1, 7}, {2, 3, 11}, {3, 4, 15}, {4, 6, 19}});
    Spread(p, Halo, {{1, 2, 9}, {14, 16, 35}});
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
    const art::Rgb6 baubles[] = {{30, 3, 6},   {50, 8, 10}, {63, 34, 30}, {34, 20, 2}, {54, 40, 8},
                                 {63, 60, 34}, {6, 14, 36}, {16, 32, 58}, {44, 54, 63}};
    std::copy(std::begin(baubles), std::end(baubles), p.begin() + Baubles.first);
    Spread(p, TreeStar, {{36, 24, 4}, {56, 44, 10}, {63, 58, 30}, {63, 63, 56}});
    return p;
}

// The full moon: bright, a little darker toward the limb and lit a shade
// more on the upper left, with soft grey seas: a broad sweep down the left
// side, a chain of three from the top right toward the middle and a small
// round one near the right limb, each a few overlapping blobs so their
// shores are irregular. Edge pixels that the disc only partly covers take
// darker shades, so the limb is smooth against the halo.
void PaintMoon(art::IndexedImage& image) {
    // Blobs in moon-radius units across (x right, y down): x, y, radius.
    const float seas[][3] = {{-0.55f, -0.3f, 0.3f}, {-0.45f, 0.1f, 0.26f}, {-0.25f, -0.5f, 0.22f},
                             {-0.6f, 0.4f, 0.18f},  {0.15f, -0.55f, 0.2f}, {0.3f, -0.25f, 0.22f},
                             {0.25f, 0.1f, 0.2f},   {0.4f, 0.35f, 0.16f},  {0.72f, -0.15f, 0.13f}};
    for (int y = int(MoonCentre.y - MoonRy) - 1; y <= int(MoonCentre.y + MoonRy) + 1; ++y)
        for (int x = int(MoonCentre.x - MoonRx) - 1; x <= int(MoonCentre.x + MoonRx) + 1; ++x) {
            int inside = 0;
            for (int s = 0; s < 16; ++s) {
                float dx = (float(x) + (float(s % 4) + 0.5f) / 4 - MoonCentre.x) / MoonRx;
                float dy = (float(y) + (float(s / 4) + 0.5f) / 4 - MoonCentre.y) / MoonRy;
                inside += dx * dx + dy * dy < 1;
            }
            if (inside < 4) continue;
            // Position on the disc as shown: x and y in moon radii.
            float nx = (float(x) + 0.5f - MoonCentre.x) / MoonRx;
            float ny = (float(y) + 0.5f - MoonCentre.y) / MoonRy;
            float r2 = std::min(1.0f, nx * nx + ny * ny);
            float v = 0.97f - 0.32f * r2 * r2 - 0.08f * (nx + ny);
            float sea = 0;
            for (const auto& blob : seas) {
                float d = Length(Vec{nx - blob[0], ny - blob[1]}) / blob[2];
                sea = std::max(sea, std::clamp(1.6f - d, 0.0f, 1.0f));
            }
            v -= 0.3f * sea;
            v *= 0.4f + 0.6f * float(inside) / 16;
            float level =
                std::clamp(v, 0.0f, 1.0f) * float(Moon.count - 1) + (Bayer(x, y) - 0.5f) * 0.8f;
            image.at(x, y) =
                uint8_t(Moon.first + std::clamp(int(std::lround(level)), 0, Moon.count - 1));
        }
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
        if (std::abs(x - 72) < 22 && std::abs(y - 30) < 19) continue;
        image.at(x, y) = uint8_t(Stars.first + std::min(level / 2, 3));
        if (level == 6 && x > 0 && x < 319 && y > 0) {
            // A few bright ones twinkle with a small cross.
            image.at(x - 1, y) = image.at(x + 1, y) = image.at(x, y - 1) = image.at(x, y + 1) =
                uint8_t(Stars.first);
        }
    }
    // The moon's glow: it falls off with the distance from the limb as
    // shown (a pixel is 1.2 times as tall as it is wide on the screen, so
    // distances across are taken 5/6 as long as the same count of rows),
    // and is drawn where it is lighter than the sky, so that it melts into
    // the sky's bands.
    for (int y = 0; y < 84; ++y)
        for (int x = 0; x < 145; ++x) {
            Vec shown{float(x) + 0.5f - MoonCentre.x,
                      (float(y) + 0.5f - MoonCentre.y) * MoonRx / MoonRy};
            float beyond = std::max(0.0f, Length(shown) - MoonRx);
            float glow = std::exp(-beyond / 10.0f);
            int level = int(std::floor(glow * float(Halo.count)));
            if (level <= 0) continue;
            uint8_t halo = uint8_t(Halo.first + std::min(level, Halo.count) - 1);
            if (image.palette[halo].b > image.palette[image.at(x, y)].b) image.at(x, y) = halo;
        }
    PaintMoon(image);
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

// The tile that the bars are stacked from: a round wooden post under a cap
// of snow only a little wider than itself, with icicles hanging from the
// cap's lip in front of the post and beside it.
constexpr float PostHalf = 6, CapHalf = 8.5f;
constexpr int StemTop = 14; // from this row down every row is alike

std::vector<Layer> TileLayers() {
    const float c = TileW / 2.0f;
    std::vector<Layer> l;
    l.push_back(
        {Polygon({{c - PostHalf, 6}, {c + PostHalf, 6}, {c + PostHalf, 40}, {c - PostHalf, 40}}),
         Wood, 6, 0.08f, nullptr, nullptr});
    l.push_back({Union(Ellipse({c, 6.2f}, CapHalf, 3.3f), Ellipse({c - 1.5f, 4.6f}, 5.5f, 2.6f)),
                 Snow, 4, 0.12f, nullptr, nullptr});
    return l;
}

// Icicles below the cap, their lengths in rows from the cap's left end:
// a few long ones with a stub beside their root, short ones and gaps
// between, none past the row where the post's repeated rows begin. The cap
// shades the top of the post just under it.
void HangIcicles(art::IndexedImage& tile) {
    const int lengths[] = {0, 2, 0, 1, 4, 1, 0, 0, 3, 0, 1, 5, 1, 0, 2, 0, 3, 0};
    const int left = int(TileW / 2.0f - CapHalf);
    for (int i = 0; i < int(std::size(lengths)); ++i) {
        int x = left + i, lip = -1;
        for (int y = 0; y < TileH; ++y)
            if (tile.at(x, y) >= Snow.first && tile.at(x, y) < Snow.first + Snow.count) lip = y;
        if (lip < 0) continue;
        for (int y = lip + 1; y <= lip + 2; ++y)
            if (tile.at(x, y) >= Wood.first + 2 && tile.at(x, y) < Wood.first + Wood.count)
                tile.at(x, y) =
                    uint8_t(std::max(tile.at(x, y) - (y == lip + 1 ? 3 : 1), int(Wood.first)));
        // Bright ice at the root, bluer toward the tip, a glint on the
        // second pixel of the long ones.
        for (int k = 0; k < lengths[i] && lip + 1 + k < StemTop; ++k) {
            int shade = k == 1 && lengths[i] >= 3 ? 14 : 12 - std::min(k, 1) * 2 - k;
            tile.at(x, lip + 1 + k) = uint8_t(Snow.first + std::max(shade, 6));
        }
    }
}

void PaintTile(art::IndexedImage& image) {
    art::IndexedImage tile(TileW, TileH, SkyBack);
    tile.palette = image.palette;
    PaintLayers(tile, TileLayers(), {}, 0.0f);
    // The stem's rows must be alike, since the bottom one repeats under a
    // raised bar.
    for (int y = StemTop; y < TileH; ++y)
        for (int x = 0; x < TileW; ++x) tile.at(x, y) = tile.at(x, TileH - 1);
    for (int x = 0; x < TileW; ++x) tile.at(x, 0) = tile.at(x, 1) = SkyBack;
    HangIcicles(tile);
    for (int y = 0; y < TileH; ++y)
        for (int x = 0; x < TileW; ++x) image.at(TileLeft + x, TileTop + y) = tile.at(x, y);
}

// Where the bars stand: their posts go on into the snow field, whose edge
// is the bars' foot line, and each is heaped round with snow: a mound with
// a bright rim, lit on the left and in shadow on the right, and a short
// shadow on the field to the lower right, away from the moon.
void PaintBarBases(art::IndexedImage& image) {
    std::vector<Layer> posts;
    for (int b = 0; b < BarCount; ++b) {
        float cx = float(EqualizerBars[b].left) + TileW / 2.0f;
        Sdf tube = Polygon({{cx - PostHalf, -400},
                            {cx + PostHalf, -400},
                            {cx + PostHalf, 400},
                            {cx - PostHalf, 400}});
        posts.push_back({Polygon({{cx - PostHalf, BarFoot},
                                  {cx + PostHalf, BarFoot},
                                  {cx + PostHalf, BarFoot + 4},
                                  {cx - PostHalf, BarFoot + 4}}),
                         Wood, 6, 0.08f, nullptr, tube});
    }
    art::IndexedImage bases = image;
    PaintLayers(bases, posts, {}, 0.0f);
    auto snow = [&](int x, int y, int level) {
        bases.at(x, y) = uint8_t(Snow.first + std::clamp(level, 0, Snow.count - 1));
    };
    for (int b = 0; b < BarCount; ++b) {
        float cx = float(EqualizerBars[b].left) + TileW / 2.0f;
        for (int y = BarFoot + 1; y < BarFoot + 12; ++y)
            for (int x = int(cx); x <= int(cx) + 22; ++x) {
                float dx = (float(x) - cx - 10) / 12, dy = (float(y) - (BarFoot + 5.5f)) / 2.2f;
                uint8_t p = bases.at(x, y);
                if (dx * dx + dy * dy < 1 && p >= Snow.first + 3 && p < Snow.first + Snow.count)
                    snow(x, y, p - Snow.first - 3);
            }
        const float rx = 9.5f, ry = 2.8f, cy = BarFoot + 1 + ry;
        for (int y = BarFoot + 1; y <= int(cy + ry); ++y)
            for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
                float nx = (float(x) + 0.5f - cx) / rx, ny = (float(y) + 0.5f - cy) / ry;
                float d = nx * nx + ny * ny;
                if (d >= 1) continue;
                bool rim = ny < 0 && d > 0.45f;
                snow(x, y,
                     rim ? 13 - int(nx > 0.4f) * 3 : 10 - int(std::lround(4 * std::max(0.0f, nx))));
            }
    }
    // Only below the bars' feet: above them the bars need plain sky.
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

// Baubles hung on the green of the boughs, red, gold and blue in turn, each
// a round of three shades with its glint to the upper left, and a star on
// the top that sparkles in four directions.
void DecorateTree(art::IndexedImage& image, Vec tip) {
    static const char* const star[] = {"...0...", "...1...", "..121..", "0123210",
                                       "..121..", "...1...", "...0..."};
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            if (star[y][x] != '.')
                image.at(int(tip.x) - 3 + x, int(tip.y) - 3 + y) =
                    uint8_t(TreeStar.first + star[y][x] - '0');
    static const char* const bauble[] = {".21.", "2110", "1100", ".00."};
    auto isFir = [&](int x, int y) {
        return image.at(x, y) >= Fir.first && image.at(x, y) < Fir.first + Fir.count;
    };
    std::vector<Vec> hung;
    unsigned seed = 2412;
    for (int tries = 0; tries < 4000 && hung.size() < 18; ++tries) {
        seed = seed * 1103515245u + 12345u;
        int x = 226 + int((seed >> 8) % 80u);
        seed = seed * 1103515245u + 12345u;
        int y = 36 + int((seed >> 8) % 112u);
        bool clear = true;
        for (int dy = -1; dy <= 4 && clear; ++dy)
            for (int dx = -1; dx <= 4 && clear; ++dx) clear = isFir(x + dx, y + dy);
        for (Vec h : hung) clear = clear && Length(Vec{float(x), float(y)} - h) > 11;
        if (!clear) continue;
        int colour = int((seed >> 20) % 3u) * 3;
        for (int dy = 0; dy < 4; ++dy)
            for (int dx = 0; dx < 4; ++dx)
                if (bauble[dy][dx] != '.')
                    image.at(x + dx, y + dy) =
                        uint8_t(Baubles.first + colour + bauble[dy][dx] - '0');
        hung.push_back({float(x), float(y)});
    }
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
    PaintLayers(image, l, {}, 0.0f);
    DecorateTree(image, Vec{cx, top - 6});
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
                    shown.at(EqualizerBars[b].left + x, TopAtHeightZero - s + y) = tile[y][x];
    art::SavePreview(previews + "/equalizer.png", image, 3, 3);
    art::SavePreview(previews + "/equalizer-bars.png", shown, 3, 3);
}

} // namespace closing
