// The mountains around the valley, painted as faces of rock and snow lit
// from the upper left. Where the logo rises, the mountains stay low: the
// word at rest ends above them, so only the edges of the picture carry tall
// peaks (a steep flank on the left, a broad massif on the right).
//
// A mountain is a skyline and a set of spurs, ridges that run down from it.
// The two sides of a spur are facets: the one towards the sun is lit, the
// other lies in shade, and where the sides of two spurs meet lies a gully
// that fills with snow. On a steep facet the rock shows, in strata of
// uneven thickness that dip across it, bent by noise; snow lies on them in
// ragged streaks of one or two rows, the deeper ones with a line of shadow
// under them. On a gentle facet the snow covers all but a few outcrops. Rock
// and snow are shaded along their ramps with ordered dither: lit rock is
// palest at the crest of its spur and darkens into the gully, shaded rock
// darkens towards the gully too, and the snow of a lit face shades from a
// bright crest down into a bluer foot.
#include <algorithm>
#include <cmath>
#include <utility>

#include "landscape.h"

namespace title {

namespace {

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

// A spur: a ridge that starts on the skyline at column `x` and runs down,
// leaning `lean` columns per row. Its two sides fall away with `steep` rows
// of height per column. `lift` raises a spur above its neighbours.
struct Spur {
    double x, lean, steep, lift;
};

// A mountain: its skyline through hand-placed keys, its spurs, and how it
// is painted. A mountain on the left of the notch only falls towards the
// right inside the logo's columns, one on the right only rises, so that
// each sky row there stays one unbroken stretch.
struct Mountain {
    Keys keys;
    std::vector<Spur> spurs;
    bool leftSide;
    double crag; // how rough the skyline is, in pixels
    double rock; // 0..1: how much rock shows on the gentle faces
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
// highest there, which side of it, how far from its ridge line, and how
// far above the next spur's side (small in a gully).
struct Facet {
    const Spur* spur = nullptr;
    bool lit = true;
    double fromRidge = 0;
    double aboveNext = 1e9;
};

Facet FacetAt(const Mountain& m, int x, int y) {
    Facet best;
    double bestHeight = -1e9, secondHeight = -1e9;
    for (const Spur& s : m.spurs) {
        double start = Polyline(m.keys, s.x);
        if (y < start - 2) continue;
        double d = std::fmax(0.0, y - start);
        double ridge = s.x + s.lean * d + 1.2 * Noise1(d / 6.0 + s.x, m.seed + 5);
        double height = s.lift - 0.6 * d - s.steep * std::fabs(x - ridge);
        if (height > bestHeight) {
            secondHeight = bestHeight;
            bestHeight = height, best = {&s, x < ridge, std::fabs(x - ridge)};
        } else {
            secondHeight = std::max(secondHeight, height);
        }
    }
    best.aboveNext = bestHeight - secondHeight;
    return best;
}

// What a pixel of a mountain is.
enum class Cover { Rock, LedgeShadow, Snow, Ledge, Gully, Cap };

// The strata of a steep face: bands of rock that dip across it, each a
// little lighter or darker than the next, of uneven thickness and bent by
// noise so that no two run alike; snow lies on a band's top in long ragged
// streaks, up to two rows deep where it has drifted, and thins out to
// nothing, with a line of shadow under its deeper parts on the sunny side.
struct Stratum {
    int band;         // which band
    double within;    // rows from the band's top
    double thickness; // rows of snow on the band's top here, 0 for none
};

Stratum StratumAt(const Mountain& m, int x, int y, bool lit) {
    double dip = lit ? 0.35 : -0.3; // the strata rise towards each face's crest
    double period = 6.0 + 3.0 * (0.5 + 0.5 * Noise2(x / 19.0, y / 23.0, m.seed + 29));
    double s = (y + dip * x + 2.6 * Fbm2(x / 9.0, y / 12.0, 2, m.seed + 13)) / period;
    double band = std::floor(s);
    double lie = Fbm2(x / 7.0 + band * 3.1, band * 1.7, 2, m.seed + 11);
    double thickness = lie > -0.1 ? std::fmin(2.0, 0.4 + 2.5 * (lie + 0.1)) : 0.0;
    return {int(band), (s - band) * period, thickness};
}

Cover CoverAt(const Mountain& m, const Facet& f, int x, int y) {
    double depth = y - m.top[size_t(std::clamp(x, 0, Width - 1))];
    double capDepth = 2.0 + 1.5 * (0.5 + 0.5 * Noise1(x / 3.0, m.seed + 17));
    if (depth < capDepth) return Cover::Cap;
    double steep = Clamp01((f.spur->steep - 0.9) / 0.9);
    // Snow gathers in the gullies, wider further down.
    if (f.aboveNext < 0.8 + depth * 0.025) return Cover::Gully;
    if (steep > 0.0 && m.kind == Mountain::Near) {
        Stratum s = StratumAt(m, x, y, f.lit);
        if (s.within < s.thickness) return Cover::Ledge;
        // A steep face is rock, except where the slope eases near the foot.
        double easing = SmoothStep(0.5, 1.0, depth / (40.0 + 60.0 * steep));
        if (Noise2(x / 6.0, y / 4.0, m.seed + 19) * 0.5 + 0.5 < easing) return Cover::Snow;
        return s.thickness > 1.2 && s.within < s.thickness + 1.0 && f.lit ? Cover::LedgeShadow
                                                                          : Cover::Rock;
    }
    // A gentle face: snow with a few outcrops along the spur's shaded side.
    double outcrop = Fbm2(x / 5.0, y / 3.0, 2, m.seed + 9) + (f.lit ? -0.2 : 0.1) + 0.6 * m.rock -
                     0.5 * Clamp01(f.fromRidge / 6.0);
    if (outcrop > 0.55) return Cover::Rock;
    return Cover::Snow;
}

struct Materials {
    Ramp snow, rock;
};

Materials MaterialsOf(Mountain::Kind kind) {
    switch (kind) {
    case Mountain::Near:
        return {Snow, NearRock};
    case Mountain::Mid:
        return {MidSnow, MidRock};
    case Mountain::Far:
        break;
    }
    return {FarRange, FarRange};
}

int MountainColour(const Mountain& m, int x, int y) {
    const Materials mat = MaterialsOf(m.kind);
    Facet f = FacetAt(m, x, y);
    if (!f.spur) return mat.snow.at(0.5);
    double depth = y - m.top[size_t(x)];
    // How close to the gully the pixel lies, 0 at the ridge, 1 in the gully.
    double intoGully = Clamp01(1.0 - f.aboveNext / 6.0);
    if (m.kind == Mountain::Far) {
        // Hazy: a lit and a shaded tone, and the lit crests a step paler.
        double t = f.lit ? 0.72 - 0.2 * intoGully : 0.38;
        if (depth < 1.5 && f.lit) t = 0.95;
        return Dithered(mat.snow, t, x, y);
    }
    // The crest catches the sun where the skyline faces it (rises towards the right).
    double rise = m.top[size_t(std::max(0, x - 1))] - m.top[size_t(std::min(Width - 1, x + 1))];
    switch (CoverAt(m, f, x, y)) {
    case Cover::Rock: {
        double t = f.lit ? 0.8 - 0.3 * intoGully - 0.2 * Clamp01(depth / 70.0)
                         : 0.36 - 0.2 * intoGully - 0.08 * Clamp01(depth / 70.0);
        Stratum s = StratumAt(m, x, y, f.lit);
        t += 0.09 * (Hash01(s.band, f.lit, m.seed + 23) - 0.5); // band by band
        return Dithered(mat.rock, t, x, y);
    }
    case Cover::LedgeShadow:
        return Dithered(mat.rock, f.lit ? 0.38 : 0.08, x, y);
    case Cover::Ledge: {
        // A streak is palest on its top row, bluer below, and on the lit
        // side a little brighter where it lies deeper.
        Stratum s = StratumAt(m, x, y, f.lit);
        double t = f.lit ? 0.7 + 0.1 * s.thickness : 0.42 + 0.05 * s.thickness;
        return mat.snow.at(s.within < 1.0 ? t : t - 0.14);
    }
    case Cover::Gully:
        return Dithered(mat.snow, f.lit ? 0.66 : 0.36, x, y);
    case Cover::Cap:
        if (f.lit && rise > 0.3) return mat.snow.at(0.97);
        return mat.snow.at(f.lit ? 0.86 : 0.5);
    case Cover::Snow:
        break;
    }
    double t =
        f.lit ? 0.84 - 0.22 * intoGully - 0.12 * Clamp01(depth / 50.0) : 0.46 - 0.12 * intoGully;
    return Dithered(mat.snow, t, x, y);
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
                   {10, 46},
                   {15, 58},
                   {19, 69},
                   {22, 77},
                   {27, 88},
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
                   {305, 0.04, 1.5, 6},
                   {316, 0.1, 1.4, 4}},
                  false,
                  1.0,
                  0.7,
                  26,
                  Mountain::Near});
    for (Mountain& m : ms) Shape(m);
    return ms;
}

} // namespace

double FloorRow(int x) {
    return 121 + 1.5 * Fbm1(x / 40.0, 3, 31);
}

std::vector<double> PaintMountains(Canvas& canvas) {
    std::vector<Mountain> mountains = Mountains();
    std::vector<double> skyline(Width, Height);
    for (const Mountain& m : mountains)
        for (int x = 0; x < Width; ++x)
            skyline[size_t(x)] = std::min(skyline[size_t(x)], m.top[size_t(x)]);
    for (int x = 0; x < Width; ++x) skyline[size_t(x)] = std::ceil(skyline[size_t(x)]);
    for (const Mountain& m : mountains)
        for (int x = 0; x < Width; ++x)
            for (int y = int(std::ceil(m.top[size_t(x)])); y < std::ceil(FloorRow(x)); ++y)
                canvas.put(x, y, MountainColour(m, x, y), Layer::Mountain);
    return skyline;
}

} // namespace title
