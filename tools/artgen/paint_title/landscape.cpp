// The valley: day sky, mountains painted as faces of rock and snow, a
// snowfield with a forest edge and a cabin, and a big fir in front on the
// left. Where the logo rises, the mountains stay low: the word at rest ends
// above them, so only the edges of the picture carry tall peaks (a steep
// flank on the left, a broad massif on the right).
#include <algorithm>
#include <cmath>

#include "title.h"

namespace title {

namespace {

double Clamp01(double v) {
    return std::fmin(1.0, std::fmax(0.0, v));
}
double SmoothStep(double a, double b, double v) {
    double t = Clamp01((v - a) / (b - a));
    return t * t * (3 - 2 * t);
}

using Keys = std::vector<std::pair<double, double>>; // (column, row), by column

// Straight lines between the keys, flat beyond the first and last.
double Polyline(const Keys& keys, double x) {
    if (x <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i)
        if (x <= keys[i].first) {
            double t = (x - keys[i - 1].first) / (keys[i].first - keys[i - 1].first);
            return keys[i - 1].second + (keys[i].second - keys[i - 1].second) * t;
        }
    return keys.back().second;
}

// A spur of a mountain: a ridge that starts on the skyline at column `x`
// and runs down, leaning `lean` columns per row. Its two sides fall away
// with `steep` rows of height per column: the left side faces the sun (in
// the upper left), the right side lies in shade. Where the sides of two
// spurs meet lies a gully. `lift` raises a spur above its neighbours.
struct Spur {
    double x, lean, steep, lift;
};

// A mountain: its skyline through hand-placed keys, its spurs, and how it is
// painted. A mountain on the left of the notch only falls towards the
// right inside the logo's columns, one on the right only rises, so that
// each sky row there stays one unbroken stretch.
struct Mountain {
    Keys keys;
    std::vector<Spur> spurs;
    bool leftSide;
    double crag; // how rough the skyline is, in pixels
    double rock; // 0..1: how much rock shows through the snow
    uint32_t seed;
    enum Kind { Near, Mid, Far } kind;
    std::vector<double> top = {}; // the first row of each column, filled by Shape
};

void Shape(Mountain& m) {
    m.top.assign(Width, Height);
    for (int x = 0; x < Width; ++x) {
        double base = Polyline(m.keys, x);
        // Small crags, sharper on the steep parts of the skyline.
        double steep = std::fabs(Polyline(m.keys, x + 2) - Polyline(m.keys, x - 2)) / 4;
        m.top[size_t(x)] =
            base + m.crag * (0.6 + 0.4 * std::fmin(steep, 2.0)) * Noise1(x / 4.0, m.seed);
    }
    // Over the logo's columns nothing may rise into the rows it is copied to whole.
    for (int x = LogoLeft; x <= LogoRight; ++x)
        m.top[size_t(x)] = std::max(m.top[size_t(x)], double(ClippedFirstRow));
    if (m.leftSide)
        for (int x = LogoLeft + 1; x <= LogoRight; ++x)
            m.top[size_t(x)] = std::max(m.top[size_t(x)], m.top[size_t(x - 1)]);
    else
        for (int x = LogoRight - 1; x >= LogoLeft; --x)
            m.top[size_t(x)] = std::max(m.top[size_t(x)], m.top[size_t(x + 1)]);
}

// Where a pixel lies on the mountain's face: the spur whose side is
// highest there, which side of it, and how far from its ridge line.
struct Facet {
    const Spur* spur = nullptr;
    bool lit = true;
    double fromRidge = 0;
};

Facet FacetAt(const Mountain& m, int x, int y) {
    Facet best;
    double bestHeight = -1e9;
    for (const Spur& s : m.spurs) {
        double start = Polyline(m.keys, s.x);
        if (y < start - 2) continue;
        double d = std::fmax(0.0, y - start);
        double ridge = s.x + s.lean * d + 1.2 * Noise1(d / 6.0 + s.x, m.seed + 5);
        double height = s.lift - 0.6 * d - s.steep * std::fabs(x - ridge);
        if (height > bestHeight) bestHeight = height, best = {&s, x < ridge, std::fabs(x - ridge)};
    }
    return best;
}

// The snow and rock shades of each kind of mountain, darkest first.
struct Shades {
    int snow[4]; // shade, half shade, lit, crest highlight
    int rock[4]; // deep shade, shade, lit, sunlit edge
};

Shades ShadesOf(Mountain::Kind kind) {
    switch (kind) {
    case Mountain::Near:
        return {{NearSnow.first + 3, NearSnow.first + 7, NearSnow.first + 11, NearSnow.first + 13},
                {NearRock.first + 2, NearRock.first + 4, NearRock.first + 7, NearRock.first + 10}};
    case Mountain::Mid:
        return {{MidSnow.first + 0, MidSnow.first + 3, MidSnow.first + 7, MidSnow.first + 9},
                {MidRock.first + 0, MidRock.first + 1, MidRock.first + 3, MidRock.first + 5}};
    case Mountain::Far:
        break;
    }
    return {{FarRange.first + 5, FarRange.first + 6, FarRange.first + 7, FarRange.first + 8},
            {FarRange.first + 2, FarRange.first + 3, FarRange.first + 4, FarRange.first + 5}};
}

// Rock where the snow cannot hold: along the shaded side of steep ridges,
// in strips down the steep faces, broken by ledges of snow.
bool RockAt(const Mountain& m, int x, int y) {
    Facet f = FacetAt(m, x, y);
    if (!f.spur) return false;
    double depth = y - m.top[size_t(std::clamp(x, 0, Width - 1))];
    double steep = Clamp01((f.spur->steep - 0.5) / 1.5);
    double strip = Fbm2(x / 3.5, y / 13.0, 2, m.seed + 9);
    double ridgeRock = !f.lit && f.fromRidge < 1.0 + depth * 0.12 ? 0.5 : 0.0;
    double ledge = Noise2(x / 9.0, y / 2.2, m.seed + 11) > 0.45 ? 0.6 : 0.0;
    double score = strip + ridgeRock + steep * m.rock + (f.lit ? -0.25 : 0.1) - ledge -
                   0.6 * Clamp01(1.0 - depth / 4.0);
    return score > 0.45;
}

// Rock in clusters: a speck with fewer than two rock neighbours stays snow.
bool IsRock(const Mountain& m, int x, int y) {
    if (!RockAt(m, x, y)) return false;
    int neighbours =
        RockAt(m, x - 1, y) + RockAt(m, x + 1, y) + RockAt(m, x, y - 1) + RockAt(m, x, y + 1);
    return neighbours >= 2;
}

int MountainColour(const Mountain& m, int x, int y) {
    const Shades s = ShadesOf(m.kind);
    Facet f = FacetAt(m, x, y);
    bool gentle = f.spur && f.spur->steep < 1.0;
    double depth = y - std::ceil(m.top[size_t(x)]);
    if (IsRock(m, x, y)) {
        // A rock strip catches the sun on its left edge on the lit sides.
        if (f.lit) return s.rock[!IsRock(m, x - 1, y) ? 3 : 2];
        return s.rock[gentle ? 1 : 0];
    }
    // Snow. The crest catches the sun only where the skyline faces it (rises
    // towards the right), in a band whose width follows the slope.
    double rise = m.top[size_t(std::max(0, x - 1))] - m.top[size_t(std::min(Width - 1, x + 1))];
    double band = rise <= 0.3 ? 0 : 0.6 + std::fmin(2.2, rise * 0.8) + Noise1(x / 3.0, m.seed + 3);
    if (f.lit && depth < band) return s.snow[3];
    if (f.lit) return s.snow[2];
    return s.snow[gentle ? 1 : 0];
}

std::vector<Mountain> Mountains() {
    std::vector<Mountain> ms;
    // Far ranges, hazy, meeting in the notch.
    ms.push_back({{{40, 99}, {80, 104}, {118, 111}, {146, 117.5}, {165, 125}},
                  {{58, 0.9, 0.6, 0}, {92, 0.8, 0.7, 0}, {124, 0.7, 0.6, 0}},
                  true,
                  1.0,
                  0.2,
                  21,
                  Mountain::Far});
    ms.push_back(
        {{{132, 125}, {150, 116.5}, {172, 109}, {200, 102}, {240, 96}, {283, 93}},
         {{168, -0.8, 0.6, 0}, {198, -0.9, 0.7, 0}, {236, -0.8, 0.6, 0}, {272, -0.7, 0.6, 0}},
         false,
         1.0,
         0.2,
         22,
         Mountain::Far});
    // The middle range on the left, above the near flank's shoulder.
    ms.push_back({{{-5, 60}, {22, 92}, {48, 95}, {75, 100}, {105, 107}, {128, 114}, {145, 124}},
                  {{40, 0.9, 0.9, 0}, {68, 1.0, 1.1, 0}, {96, 0.9, 0.9, 0}, {120, 0.8, 0.8, 0}},
                  true,
                  1.2,
                  0.5,
                  23,
                  Mountain::Mid});
    // The near left flank: a steep mountain cut by the picture's edge whose
    // long shoulder runs down into the valley, its sunward side out of view.
    ms.push_back({{{0, 40},
                   {5, 36},
                   {10, 47},
                   {15, 63},
                   {19, 80},
                   {22, 92},
                   {34, 97},
                   {52, 102},
                   {76, 109},
                   {100, 115},
                   {118, 124}},
                  {{5, 0.15, 2.2, 4},
                   {14, 0.2, 1.8, 0},
                   {32, 0.9, 1.2, 0},
                   {55, 1.0, 1.3, 0},
                   {80, 0.9, 1.0, 0},
                   {102, 0.8, 0.9, 0}},
                  true,
                  1.3,
                  0.8,
                  25,
                  Mountain::Near});
    // The near right side: a sunlit slope up from the notch to the foot of a
    // broad massif, whose buttressed wall, two summits and shoulder fill the
    // right edge.
    ms.push_back({{{170, 125},
                   {190, 115},
                   {215, 107},
                   {240, 101},
                   {262, 96},
                   {283, 92},
                   {286, 78},
                   {289, 64},
                   {292, 54},
                   {297, 50},
                   {301, 40},
                   {305, 33},
                   {309, 38},
                   {313, 34},
                   {316, 29},
                   {319, 31}},
                  {{200, -0.9, 0.7, 0},
                   {228, -0.9, 0.8, 0},
                   {256, -0.8, 0.9, 0},
                   {277, -0.5, 1.2, 0},
                   {288, -0.15, 2.0, 0},
                   {296, -0.1, 1.8, 2},
                   {305, 0.05, 1.6, 6},
                   {316, 0.1, 1.4, 4}},
                  false,
                  1.0,
                  0.7,
                  26,
                  Mountain::Near});
    for (Mountain& m : ms) Shape(m);
    return ms;
}

// The snowfield's far edge, the row where the valley floor begins.
double FloorRow(int x) {
    return 121 + 1.5 * Fbm1(x / 40.0, 3, 31);
}

// One entry per band, top to bottom. The last row of each band takes every
// eighth pixel from the band below, which softens the steps at dusk, when
// neighbouring bands lie further apart, for little of the picture's budget.
void PaintSky(art::IndexedImage& img, const std::vector<double>& skyline) {
    auto bandOf = [](int y) { return y * SkyCount / (SkyLastRow + 1); };
    for (int y = 0; y <= SkyLastRow; ++y) {
        int band = bandOf(y);
        bool lastRow = band + 1 < SkyCount && bandOf(y + 1) != band;
        for (int x = 0; x < Width; ++x) {
            if (y >= skyline[size_t(x)]) continue;
            bool speck = lastRow && (x + band * 3) % 8 == 0 && y + 1 < skyline[size_t(x)];
            img.at(x, y) = uint8_t(SkyFirst + band + (speck ? 1 : 0));
        }
    }
}

// The snowfield's shades, as points on its ramp: the blue shadows, the
// shaded faces, the lit snow and the brightest rims that face the sun.
constexpr double DeepShadow = 0.26, Shadow = 0.38, HalfLight = 0.52, Lit = 0.94, Rim = 1.0;

// The open field: a little darker towards its far edge, lighter in front.
double FieldBase(int y) {
    return 0.66 + 0.12 * SmoothStep(122, 199, y) - 0.04 * SmoothStep(131, 121, y);
}

// A snowdrift: a mound on the field whose base row is `base`, `reach`
// columns to either side of its middle at column x, `height` rows high,
// its top pushed `lean` of the way towards its left end (the wind came from
// the left and piled it up there). The sun from the upper left lights its
// top; the face turned to the viewer and the snow to its right lie in blue
// shadow.
struct Drift {
    double x, base, reach, height, lean;
};

// Placed by hand, far to near: low ridges along the far field, a line of
// drifts sweeping across the middle from behind the fir towards the
// massif, open snow around the cabin, and a double drift in front that the
// footprints cross.
constexpr Drift Drifts[] = {
    {150, 127, 20, 2.0, 0.3},   {176, 128, 13, 1.8, 0.2}, {262, 126.5, 22, 2.0, 0.3},
    {286, 127.5, 12, 1.6, 0.2}, {80, 131, 14, 2.2, 0.3},  {222, 138, 16, 3.5, 0.3},
    {302, 143, 20, 4.5, 0.35},  {254, 147, 22, 5.5, 0.4}, {226, 149.5, 18, 4.5, 0.3},
    {196, 152, 26, 5.5, 0.35},  {142, 157, 18, 5.5, 0.3}, {110, 160, 22, 6.5, 0.4},
    {80, 163, 20, 6.0, 0.3},    {300, 176, 18, 6.0, 0.3}, {152, 187, 36, 9.0, 0.35},
    {190, 192, 28, 10.0, 0.3},  {84, 199, 26, 8.0, 0.3}};

// The drift's top row at a column, or the base row outside it.
double DriftTop(const Drift& d, double x) {
    double peak = d.x - d.lean * d.reach;
    double u =
        x < peak ? (x - peak) / (peak - (d.x - d.reach)) : (x - peak) / (d.x + d.reach - peak);
    if (std::fabs(u) >= 1.0) return d.base;
    return d.base - d.height * std::pow(1.0 - u * u, 0.6);
}

void PaintDrift(art::IndexedImage& img, const Drift& d, int seed) {
    auto put = [&](int x, int y, double shade) {
        if (x >= 0 && x < Width && y < Height && img.at(x, y) >= Field.first)
            img.at(x, y) = uint8_t(Field.at(shade));
    };
    // The shadow it throws to the right across the snow.
    for (int x = int(d.x); x < int(d.x + d.reach * 1.8) && x < Width; ++x) {
        double u = (x - d.x) / (d.reach * 0.7);
        double depth = d.height * 0.5 * std::sqrt(std::fmax(0.0, 1.0 - (u - 1.0) * (u - 1.0)));
        for (int y = int(std::lround(d.base - depth)); y <= int(d.base); ++y)
            put(x, y, u < 0.9 ? DeepShadow : Shadow);
    }
    const double peak = d.x - d.lean * d.reach;
    for (int x = int(d.x - d.reach); x <= int(d.x + d.reach); ++x) {
        double top = DriftTop(d, x + 0.5);
        if (top >= d.base - 0.5) continue;
        int first = int(std::lround(top));
        double u = (x + 0.5 - peak) / d.reach; // -1 left .. 1 right of the top
        // Where the lit cap gives way to the shaded face: low on the sunward
        // end, high on the far end, wavering a little.
        double cap = 0.62 + 0.3 * u + 0.1 * Noise1(x / 3.0, uint32_t(seed));
        for (int y = first; y <= int(d.base); ++y) {
            double s = (d.base - y + 0.5) / (d.base - top + 0.5); // 1 at the top, 0 at the base
            double shade;
            if (s > 1.0 - cap)
                shade = y == first && u < 0.15 ? Rim : Lit;
            else if (s < 0.3 && u > 0)
                shade = Shadow; // the foot of the face, deepest on the far end
            else
                shade = HalfLight;
            put(x, y, shade);
        }
    }
}

// Wind ripples on the open snow in front, between the drifts, placed by
// hand: a lit edge over a short blue groove.
struct Ripple {
    int x, y, length;
};
constexpr Ripple Ripples[] = {{270, 158, 7}, {286, 162, 8},  {208, 163, 8}, {224, 166, 10},
                              {246, 170, 9}, {236, 176, 12}, {104, 176, 9}, {118, 181, 11}};

void PaintRipple(art::IndexedImage& img, const Ripple& r) {
    for (int i = 0; i < r.length; ++i) {
        if (img.at(r.x + i, r.y) >= Field.first) img.at(r.x + i, r.y) = uint8_t(Field.at(Lit));
        if (i >= 1 && i + 1 < r.length && img.at(r.x + i, r.y + 1) >= Field.first)
            img.at(r.x + i, r.y + 1) = uint8_t(Field.at(HalfLight));
    }
}

void PaintSnowfield(art::IndexedImage& img) {
    for (int x = 0; x < Width; ++x)
        for (int y = int(std::ceil(FloorRow(x))); y < Height; ++y)
            img.at(x, y) = uint8_t(Field.at(FieldBase(y)));
    int seed = 80;
    for (const Drift& d : Drifts) PaintDrift(img, d, seed++);
    for (const Ripple& r : Ripples) PaintRipple(img, r);
}

// The forest along the far edge of the snowfield: small firs, each a
// triangle lit from the left with a snowy tip, standing only where the
// mountains are behind them so that the sky keeps its outline.
void PaintForest(art::IndexedImage& img, const std::vector<double>& skyline) {
    for (int cx = 1; cx < Width; cx += 2 + int(Hash01(cx, 0, 51) * 3)) {
        if (Hash01(cx, 1, 51) < 0.25) continue;
        double ground = FloorRow(cx) + 1 + Hash01(cx, 3, 51) * 3;
        int h = 3 + int(Hash01(cx, 2, 51) * 6 * (0.6 + 0.4 * std::fabs(cx - 156) / 160));
        for (int y = int(ground) - h; y <= int(ground); ++y) {
            double half = (y - (ground - h)) * 0.42;
            for (int x = int(cx - half); x <= int(cx + half); ++x) {
                if (x < 0 || x >= Width || y <= skyline[size_t(std::clamp(x, 0, Width - 1))] + 1)
                    continue;
                double side = half > 0 ? (x - cx) / (half + 0.5) : 0;
                bool tip = y < ground - h + 2 || Hash01(x, y, 52) < 0.12;
                img.at(x, y) = uint8_t(tip ? MidSnow.at(0.75 - side * 0.3)
                                           : Forest.at(0.55 - side * 0.45 - (ground - y) * 0.02));
            }
        }
    }
}

// The big fir in front on the left: tiers of drooping branches under thick
// snow, lit from the upper left, and its blue shadow across the snow. The
// snow of each tier turns blue-grey underneath, and the whole tree has a
// dark outline where it meets the field.
void PaintFir(art::IndexedImage& img) {
    const double cx = 30, tip = 99, base = 181;
    const int tiers = 7;
    enum : uint8_t { None, Green, Snow, Trunk };
    std::vector<uint8_t> kind(size_t(Width) * Height, None);
    auto kindAt = [&](int x, int y) -> uint8_t {
        return x < 0 || y < 0 || x >= Width || y >= Height ? uint8_t(None)
                                                           : kind[size_t(y) * Width + size_t(x)];
    };
    auto put = [&](int x, int y, int colour, uint8_t k) {
        img.at(x, y) = uint8_t(colour);
        kind[size_t(y) * Width + size_t(x)] = k;
    };
    std::vector<double> tierTop;
    for (int i = 0; i <= tiers; ++i)
        tierTop.push_back(tip + (base - tip) * std::pow(double(i) / tiers, 0.85));
    // Shadow first, so that the tree stands on it.
    for (int y = 178; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            double u = (x - cx - 8 - (y - 178) * 1.6) / 62.0, v = (y - 186) / 8.0;
            double d = u * u + v * v + 0.25 * Fbm2(x / 7.0, y / 3.0, 2, 61);
            if (d < 1.0 && img.at(x, y) >= Field.first)
                img.at(x, y) = uint8_t(std::max(Field.first, img.at(x, y) - 14));
        }
    for (int y = int(base); y < 193; ++y) // the trunk below the lowest branches
        for (int x = int(cx) - 3; x <= int(cx) + 3; ++x)
            if (std::fabs(x - cx + 0.5) < 3.0) put(x, y, Wood.at(0.55 - (x - cx) * 0.15), Trunk);
    // Tiers from the bottom up, so that each tier's drooping, snow-laden
    // ends hang over the dark top of the tier below.
    for (int i = tiers - 1; i >= 0; --i) {
        double a = tierTop[size_t(i)], b = tierTop[size_t(i + 1)];
        double bottomHalf = (b - tip) * 0.55 + 2 + 2.5 * Hash01(i, 0, 66);
        double topHalf = i == 0 ? 0.5 : bottomHalf * 0.38;
        for (int y = int(a); y < int(b) + 6 && y < Height; ++y)
            for (int x = std::max(0, int(cx - bottomHalf - 2)); x <= int(cx + bottomHalf + 2);
                 ++x) {
                double dx = x - cx, t = (y - a) / (b - a);
                double half = topHalf + (bottomHalf - topHalf) * std::pow(std::fmin(t, 1.0), 0.7);
                half += 1.4 * Fbm1(y / 1.7 + (dx < 0 ? 40 : 0) + i * 9, 2, 62) * std::sqrt(t);
                double reach = std::fabs(dx) / (half + 0.01);
                double droop = 4.5 * reach * reach * reach / (b - a); // the ends hang lower
                if (reach > 1.0 || t > 1.0 + droop || t < 0) continue;
                double side = dx / (half + 0.5); // -1 left .. 1 right
                double snowDepth = 0.5 - 0.18 * side + 0.15 * Noise2(x / 3.0, y / 2.5, 63 + i);
                if (t < snowDepth + droop * 0.5 * reach) {
                    double light = 0.95 - 0.45 * side - 0.3 * t;
                    put(x, y, NearSnow.at(light > 0.75 ? 0.8 : light > 0.45 ? 0.6 : 0.4), Snow);
                } else {
                    double light = 0.5 - 0.45 * side - 0.7 * (t - snowDepth);
                    put(x, y, FirGreen.at(light > 0.45 ? 0.6 : light > 0.15 ? 0.35 : 0.1), Green);
                }
            }
    }
    // The snow's underside: the lowest row of snow over the branches turns
    // blue-grey, the row above it half way.
    for (int y = Height - 2; y >= 0; --y)
        for (int x = 0; x < Width; ++x)
            if (kindAt(x, y) == Snow && kindAt(x, y + 1) == Green) {
                img.at(x, y) = uint8_t(NearSnow.at(0.2));
                if (kindAt(x, y - 1) == Snow && img.at(x, y - 1) != NearSnow.at(0.2))
                    img.at(x, y - 1) = uint8_t(std::min<int>(img.at(x, y - 1), NearSnow.at(0.4)));
            }
    // The outline: tree pixels next to the field (or the sky) take the
    // darkest green, or a blue-grey on snow, so the tree stands off the
    // bright snow behind it.
    std::vector<uint8_t> outline(kind.size(), 0);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            uint8_t k = kindAt(x, y);
            if (k == None || k == Trunk) continue;
            bool edge = false;
            for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
                edge |= kindAt(x + dx, y + dy) == None && y + dy < Height;
            if (edge) outline[size_t(y) * Width + size_t(x)] = k;
        }
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            uint8_t k = outline[size_t(y) * Width + size_t(x)];
            if (k == Green) img.at(x, y) = uint8_t(FirGreen.first);
            if (k == Snow) img.at(x, y) = uint8_t(NearSnow.at(0.1));
        }
}

// Footprints from the cabin door down across the field, pairs of small
// shadowed dents that grow and part as they come nearer.
void PaintTrail(art::IndexedImage& img) {
    double x = 117, y = 143;
    for (int step = 0; y < Height - 1; ++step) {
        double scale = (y - 112) / 30.0; // perspective: nearer prints are bigger
        int side = step % 2 ? 1 : -1;
        int px = int(std::lround(x + side * 0.9 * scale)), py = int(y);
        int length = std::max(1, int(std::lround(scale * 1.1)));
        for (int k = 0; k < length; ++k)
            if (img.at(px + k, py) >= Field.first)
                img.at(px + k, py) = uint8_t(std::max(Field.first, img.at(px + k, py) - 16));
        y += 1.2 * scale;
        x += (0.9 + 0.6 * std::sin(y / 14.0)) * scale;
    }
}

// A split-rail fence from the cabin's corner down across the field until
// it passes behind the fir: posts at even steps on the ground, so they
// grow and part as they come nearer, each lit on its left, capped with
// snow and half buried in a heap of it, with a snow-laden rail between
// them and a blue shadow to their right.
void PaintFence(art::IndexedImage& img) {
    const double horizon = 112.0;
    auto postAt = [&](int i, double& x, double& ground, double& height, int& width) {
        double z = 0.96 - 0.075 * i; // distance, shrinking towards the viewer
        ground = horizon + 30.0 / z;
        x = 103 - (ground - 141) * 0.85;
        height = 4.0 / z;
        width = std::max(1, int(std::lround(1.0 / z)));
    };
    auto put = [&](int x, int y, int colour) {
        if (x >= 0 && x < Width && y >= 0 && y < Height) img.at(x, y) = uint8_t(colour);
    };
    for (int i = 0; i < 8; ++i) {
        double x, ground, height;
        int width;
        postAt(i, x, ground, height, width);
        int left = int(std::lround(x)), top = int(std::lround(ground - height));
        // Its shadow on the snow, then the post, then its cap and its heap.
        for (int k = 1; k <= int(height * 0.6); ++k)
            if (img.at(left + width + k / 2, int(ground) - 1 + k % 2) >= Field.first)
                put(left + width + k / 2, int(ground) - 1 + k % 2, Field.at(Shadow));
        for (int y = top; y <= int(ground); ++y)
            for (int c = 0; c < width; ++c)
                put(left + c, y, Wood.at(c == 0 ? 0.6 : c + 1 == width ? 0.05 : 0.3));
        for (int c = 0; c < width; ++c) put(left + c, top, NearSnow.at(c == 0 ? 0.85 : 0.6));
        if (width > 1) put(left - 1, top + 1, NearSnow.at(0.4)); // the cap hangs over
        for (int c = -1; c <= width; ++c)
            put(left + c, int(ground), Field.at(c < width / 2 + 1 ? Lit : HalfLight));
        if (i == 0) continue;
        // The rail back to the farther post, a third of the way down.
        double px, pground, pheight;
        int pwidth;
        postAt(i - 1, px, pground, pheight, pwidth);
        double y0 = pground - pheight * 0.62, y1 = ground - height * 0.62;
        for (int cx = left + width; cx < int(std::lround(px)); ++cx) {
            double t = (cx - px) / (x - px);
            int y = int(std::lround(y0 + (y1 - y0) * t));
            put(cx, y - 1, NearSnow.at(0.8));
            put(cx, y, Wood.at(0.25));
            if (width > 2) put(cx, y + 1, Wood.at(0.05));
        }
    }
}

// Glints where the sun catches the snow crystals, on the lit faces of the
// drifts, which are darker than a glint so that it shows. Where the flakes
// fall (down to row 186) a glint is pale gold, a shade under the flakes'
// white, so a flake passing over it still shows; in front, below the
// falling snow, glints are white and some have a faint cross of light.
void PaintSparkles(art::IndexedImage& img) {
    const int lit = Field.at(Lit), lowestFlakeRow = 186;
    for (int y = 126; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            int v = img.at(x, y);
            if (v < lit || v >= Field.first + Field.count || Hash01(x, y, 57) > 0.018) continue;
            if (y <= lowestFlakeRow) {
                img.at(x, y) = Glint;
                continue;
            }
            img.at(x, y) = Sparkle;
            if (Hash01(x, y, 58) < 0.4)
                for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
                    if (img.at(x + dx, y + dy) >= Field.first && y + dy > lowestFlakeRow)
                        img.at(x + dx, y + dy) = uint8_t(Field.first + Field.count - 1);
        }
}

// A log cabin on the snowfield below the moon, with two windows lit by a
// lamp inside. The lamp's entries are never dimmed, so the windows glow
// brighter against the landscape as the dusk darkens it.
void PaintCabin(art::IndexedImage& img) {
    const int left = 106, right = 128, ground = 141, eaves = 133, ridge = 125;
    for (int y = ridge - 4; y <= ground; ++y)
        for (int x = left - 3; x <= right + 3; ++x) {
            int colour = -1;
            double mid = (left + right) / 2.0;
            if (x >= 122 && x <= 124 && y >= ridge - 4 && y < ridge + 4)
                colour = y == ridge - 4 ? NearSnow.at(0.95) : Wood.at(x == 122 ? 0.3 : 0.05);
            else if (y >= ridge && y <= eaves && std::fabs(x - mid) <= 3 + (y - ridge) * 1.6)
                colour = NearSnow.at(0.9 - (x - mid) * 0.025 - (y - ridge) * 0.03);
            else if (y > eaves && y <= ground && x >= left && x <= right) {
                bool window =
                    (y == 135 || y == 136) && ((x >= 109 && x <= 111) || (x >= 123 && x <= 125));
                bool door = x >= 116 && x <= 118 && y >= 135;
                if (window) // lamp light, a shade deeper at the frame's sides
                    colour = x == 109 || x == 111 || x == 123 || x == 125 ? LampEdge : LampMiddle;
                else if (door)
                    colour = Wood.at(0.05);
                else
                    colour = Wood.at((y % 2 ? 0.62 : 0.45) - (x - left) * 0.012);
            }
            if (colour >= 0) img.at(x, y) = uint8_t(colour);
        }
}

// Boulders in the snow at the front right: round stones under caps of
// snow, lit from the upper left, with a dark outline where they meet the
// snow and a blue shadow to their right.
void PaintBoulders(art::IndexedImage& img) {
    struct Boulder {
        double x, y, rx, ry; // centre, half width and half height
    };
    const Boulder boulders[] = {
        {262, 188, 12, 9}, {281, 192, 8, 7}, {246, 195, 6, 5}, {300, 189, 5, 4.5}};
    for (const Boulder& b : boulders) {
        // The shadow on the snow first, then the stone over it.
        for (int y = int(b.y); y < Height; ++y)
            for (int x = int(b.x); x < int(b.x + b.rx * 2.2) && x < Width; ++x) {
                double u = (x - b.x - b.rx * 0.5) / (b.rx * 1.6), v = (y - b.y - b.ry * 0.6) / b.ry;
                if (u * u + v * v < 1.0 && img.at(x, y) >= Field.first)
                    img.at(x, y) = uint8_t(std::max(Field.first, img.at(x, y) - 12));
            }
        auto inside = [&](int x, int y) {
            double u = (x + 0.5 - b.x) / b.rx, v = (y + 0.5 - b.y) / b.ry;
            // flattened below, where the stone sinks into the snow
            return u * u + v * v * (v > 0 ? 2.2 : 1.0) < 1.0;
        };
        for (int y = int(b.y - b.ry - 1); y <= int(b.y + b.ry) && y < Height; ++y)
            for (int x = int(b.x - b.rx - 1); x <= int(b.x + b.rx + 1) && x < Width; ++x) {
                if (!inside(x, y)) continue;
                double u = (x + 0.5 - b.x) / b.rx, v = (y + 0.5 - b.y) / b.ry;
                bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) ||
                            !inside(x, y + 1);
                // The cap: snow down to a wavy line, deeper on the lit side.
                double capLine = -0.15 - 0.25 * u + 0.12 * Noise1(x / 2.0, 71);
                int colour;
                if (v < capLine)
                    colour = edge      ? NearSnow.at(0.3)
                             : u < 0.1 ? NearSnow.at(0.85)
                                       : NearSnow.at(0.6);
                else if (v < capLine + 0.18)
                    colour = NearSnow.at(0.2); // the cap's blue-grey underside
                else if (edge)
                    colour = NearRock.first + 1;
                else
                    colour = u + v < -0.1  ? NearRock.at(0.85)
                             : u + v < 0.6 ? NearRock.at(0.6)
                                           : NearRock.at(0.35);
                img.at(x, y) = uint8_t(colour);
            }
    }
}

} // namespace

art::IndexedImage PaintDay(const art::Palette& palette) {
    art::IndexedImage img(Width, Height, 0);
    img.palette = palette;
    std::vector<Mountain> mountains = Mountains();
    std::vector<double> skyline(Width, Height);
    for (const Mountain& m : mountains)
        for (int x = 0; x < Width; ++x)
            skyline[size_t(x)] = std::min(skyline[size_t(x)], m.top[size_t(x)]);
    for (int x = 0; x < Width; ++x) skyline[size_t(x)] = std::ceil(skyline[size_t(x)]);
    PaintSky(img, skyline);
    for (const Mountain& m : mountains)
        for (int x = 0; x < Width; ++x)
            for (int y = int(std::ceil(m.top[size_t(x)])); y < std::ceil(FloorRow(x)); ++y)
                img.at(x, y) = uint8_t(MountainColour(m, x, y));
    PaintSnowfield(img);
    PaintForest(img, skyline);
    PaintCabin(img);
    PaintFence(img);
    PaintTrail(img);
    PaintSparkles(img);
    PaintBoulders(img);
    PaintFir(img);
    return img;
}

} // namespace title
