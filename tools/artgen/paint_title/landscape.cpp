// The valley: day sky, three depths of mountain ranges on either side of a
// single notch, a snowfield with a forest edge and a cabin, and a big fir in
// front on the left.
#include <algorithm>
#include <cmath>
#include <functional>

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

// A mountain range: its skyline (the first landscape row of each column) and
// how its face is shaded. A range that stands on the left side of the notch
// only falls towards the right inside the logo's columns, one on the right
// only rises, so that each sky row there stays one unbroken stretch.
struct Range {
    std::vector<double> top; // per column; Height where the range is absent
    bool leftSide;
    double lightBias;  // how much the whole face turns towards the light
    double ridgeScale; // width of the rock ribs in pixels
    double snowLine;   // 0..1: how far down the face the snow reaches
    uint32_t seed;
    enum Kind { Near, Mid, Far } kind;
};

// Builds a skyline from a base curve and craggy noise, then forces it to be
// monotonic inside the logo's columns.
std::vector<double> Skyline(bool leftSide, const std::function<double(double)>& base, double crag,
                            uint32_t seed) {
    std::vector<double> top(Width);
    for (int x = 0; x < Width; ++x)
        top[size_t(x)] = base(x) + crag * (Fbm1(x / 23.0, 5, seed) +
                                           0.35 * std::fabs(Fbm1(x / 6.0, 3, seed + 7)));
    // Over the logo's columns nothing may rise into the rows it is copied to whole.
    for (int x = LogoLeft; x <= LogoRight; ++x)
        top[size_t(x)] = std::max(top[size_t(x)], double(ClippedFirstRow));
    if (leftSide)
        for (int x = LogoLeft + 1; x <= LogoRight; ++x)
            top[size_t(x)] = std::max(top[size_t(x)], top[size_t(x - 1)]);
    else
        for (int x = LogoRight - 1; x >= LogoLeft; --x)
            top[size_t(x)] = std::max(top[size_t(x)], top[size_t(x + 1)]);
    return top;
}

// A smooth curve through (column, row) keys, flat beyond the first and last.
std::function<double(double)> Through(std::vector<std::pair<double, double>> keys) {
    return [keys](double x) {
        if (x <= keys.front().first) return keys.front().second;
        for (size_t i = 1; i < keys.size(); ++i)
            if (x <= keys[i].first) {
                double t = (x - keys[i - 1].first) / (keys[i].first - keys[i - 1].first);
                t = t * t * (3 - 2 * t) * 0.5 + t * 0.5;
                return keys[i - 1].second + (keys[i].second - keys[i - 1].second) * t;
            }
        return keys.back().second;
    };
}

std::vector<Range> Ranges() {
    std::vector<Range> ranges;
    // Far ranges, lowest and haziest, meeting in the notch.
    ranges.push_back(
        {Skyline(true, Through({{60, 96}, {100, 102}, {130, 110}, {158, 117.5}, {175, 124}}), 2.0,
                 11),
         true, 0.0, 12, 0.8, 21, Range::Far});
    ranges.push_back(
        {Skyline(false, Through({{140, 124}, {156, 118}, {175, 111}, {205, 102}, {240, 94}}), 2.0,
                 12),
         false, 0.6, 12, 0.8, 22, Range::Far});
    // Middle ranges.
    ranges.push_back(
        {Skyline(
             true,
             Through({{0, 64}, {22, 77}, {40, 80}, {80, 87}, {105, 95}, {130, 106}, {150, 125}}),
             3.0, 13),
         true, -0.3, 16, 0.65, 23, Range::Mid});
    ranges.push_back(
        {Skyline(false, Through({{165, 125}, {185, 108}, {210, 94}, {240, 84}, {270, 78}}), 3.0,
                 14),
         false, 0.7, 16, 0.65, 24, Range::Mid});
    // Near ranges: the left flank and the big peak on the right.
    ranges.push_back(
        {Skyline(
             true,
             Through({{0, 58}, {22, 75.5}, {33, 84}, {48, 92}, {70, 101}, {98, 113}, {120, 124}}),
             2.5, 15),
         true, -0.5, 22, 0.55, 25, Range::Near});
    ranges.push_back({Skyline(
                          false,
                          [](double x) {
                              if (x > LogoRight) {
                                  double d = std::fabs(x - 303);
                                  return 27 + d * (x < 303 ? 2.6 : 1.7) + 0.02 * d * d;
                              }
                              return Through({{190, 126},
                                              {205, 117},
                                              {225, 106},
                                              {245, 96},
                                              {262, 88},
                                              {275, 82},
                                              {283, 77}})(x);
                          },
                          3.0, 16),
                      false, 0.7, 22, 0.6, 26, Range::Near});
    return ranges;
}

// The snowfield's far edge, the row where the valley floor begins.
double FloorRow(int x) {
    return 121 + 1.5 * Fbm1(x / 40.0, 3, 31);
}

// Shading of one range pixel: 0..1 brightness and whether it is snow.
struct Shade {
    double light;
    bool snow;
};

Shade ShadeRange(const Range& r, int x, int y) {
    auto top = [&](double cx) {
        int i = std::clamp(int(cx), 0, Width - 1);
        return std::fmin(r.top[size_t(i)], 200.0);
    };
    double depth = y - top(x);
    // Each pixel belongs to the fall line that comes down from the crest
    // above it; the faces turn to the light where the crest rises to the
    // right (the sun is in the upper left).
    double fanDir = r.leftSide ? 0.35 : -0.35;
    double crestX = x - fanDir * depth;
    double facing = -(top(crestX + 5) - top(crestX - 5)) / 10.0;
    facing = std::clamp(facing * 1.2 + r.lightBias * 0.5, -1.0, 1.0);
    // Rock ribs down the fall lines: ridged noise with crests along them.
    auto rib = [&](double fx) {
        double u = (fx + fanDir * depth) / r.ridgeScale, v = y / (r.ridgeScale * 2.6);
        return Ridged2(u, v, 3, r.seed);
    };
    double crest = rib(x);
    double slope = (rib(x + 1) - rib(x - 1)) * r.ridgeScale * 0.5; // > 0: the rib's lit side
    double grain = Fbm2(x / 3.0, y / 2.0, 2, r.seed + 3);
    double light = 0.5 + 0.16 * facing + 0.4 * std::tanh(2.5 * slope) + 0.05 * grain;
    double upper = 1.0 - Clamp01(depth / 50.0);
    double strata = Fbm2(x / 5.0, y / 12.0, 3, r.seed + 9);
    double snowiness = r.snowLine + 0.35 * upper + 0.3 * strata -
                       0.9 * std::fmax(0.0, -std::tanh(2.0 * slope)) * crest * crest;
    return {Clamp01(light), snowiness > 0.6};
}

int RangeColour(const Range& r, int x, int y) {
    Shade s = ShadeRange(r, x, y);
    // A sunlit cornice along the crest sets each range off the one behind it.
    if (r.kind != Range::Far && y - std::ceil(r.top[size_t(x)]) < 1.0) s = {0.95, true};
    switch (r.kind) {
    case Range::Near:
        return s.snow ? NearSnow.at(s.light * 1.1) : NearRock.at(s.light * 1.1 - 0.1);
    case Range::Mid:
        return s.snow ? MidSnow.at(s.light * 1.05) : MidRock.at(s.light);
    case Range::Far:
        return FarRange.at(s.snow ? 0.3 + s.light * 0.7 : s.light * 0.45);
    }
    return NearRock.first;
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

void PaintSnowfield(art::IndexedImage& img) {
    const double horizon = 112.0;
    for (int x = 0; x < Width; ++x)
        for (int y = int(std::ceil(FloorRow(x))); y < Height; ++y) {
            double z = 30.0 / (y - horizon); // distance, 0.35 near to 3 far
            double wx = (x - 160) * z / 60.0;
            // Drifts: long low waves across the field, lit where they face
            // the viewer and the sun.
            auto h = [&](double az) {
                return Fbm2(wx * 0.9 + 3, az * 2.2, 3, 41) + 0.3 * Fbm2(wx * 2.5, az * 5.0, 2, 42);
            };
            double dz = h(z + 0.04) - h(z - 0.04);
            double slope = 4.0 * dz * (0.3 + 0.7 * Clamp01(1.3 - z));
            double near = SmoothStep(125, 199, y);
            double light = 0.74 + (0.22 + 0.1 * near) * std::tanh(slope * (1.5 + near));
            light += 0.14 * SmoothStep(122, 190, y) - 0.1 * SmoothStep(135, 121, y);
            img.at(x, y) = uint8_t(Field.at(light));
        }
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
// snow, lit from the upper left, and its blue shadow across the snow.
void PaintFir(art::IndexedImage& img) {
    const double cx = 30, tip = 84, base = 181;
    const int tiers = 7;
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
            if (std::fabs(x - cx + 0.5) < 3.0)
                img.at(x, y) = uint8_t(Wood.at(0.55 - (x - cx) * 0.15));
    // Tiers from the bottom up, so that each tier's drooping, snow-laden
    // ends hang over the dark top of the tier below.
    for (int i = tiers - 1; i >= 0; --i) {
        double a = tierTop[size_t(i)], b = tierTop[size_t(i + 1)];
        double bottomHalf = (b - tip) * 0.5 + 2 + 2.5 * Hash01(i, 0, 66);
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
                double snowDepth = 0.5 - 0.18 * side + 0.2 * Fbm2(x / 2.5, y / 2.0, 2, 63 + i);
                bool snow = t < snowDepth + droop * 0.5 * reach;
                if (snow) {
                    double light =
                        0.9 - 0.5 * side - 0.35 * t + 0.12 * Fbm2(x / 2.0, y / 2.0, 1, 64);
                    img.at(x, y) = uint8_t(NearSnow.at(light));
                } else {
                    double light = 0.55 - 0.45 * side - 0.6 * (t - snowDepth) +
                                   0.18 * Fbm2(x / 1.5, y * 1.0, 1, 65);
                    img.at(x, y) = uint8_t(FirGreen.at(light));
                }
            }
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

// Glints where the sun catches the snow crystals on the bright field.
void PaintSparkles(art::IndexedImage& img) {
    for (int y = 124; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            int v = img.at(x, y);
            if (v >= Field.first + Field.count - 8 && Hash01(x, y, 57) < 0.006)
                img.at(x, y) = Sparkle;
        }
}

// A log cabin on the snowfield below the moon, with two windows.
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
                if (window)
                    colour = DayWindow;
                else if (door)
                    colour = Wood.at(0.05);
                else
                    colour = Wood.at((y % 2 ? 0.62 : 0.45) - (x - left) * 0.012);
            }
            if (colour >= 0) img.at(x, y) = uint8_t(colour);
        }
}

} // namespace

art::IndexedImage PaintDay(const art::Palette& palette) {
    art::IndexedImage img(Width, Height, 0);
    img.palette = palette;
    std::vector<Range> ranges = Ranges();
    std::vector<double> skyline(Width, Height);
    for (const Range& r : ranges)
        for (int x = 0; x < Width; ++x)
            skyline[size_t(x)] = std::min(skyline[size_t(x)], r.top[size_t(x)]);
    for (int x = 0; x < Width; ++x) skyline[size_t(x)] = std::ceil(skyline[size_t(x)]);
    PaintSky(img, skyline);
    for (const Range& r : ranges)
        for (int x = 0; x < Width; ++x)
            for (int y = int(std::ceil(r.top[size_t(x)])); y < std::ceil(FloorRow(x)); ++y)
                img.at(x, y) = uint8_t(RangeColour(r, x, y));
    PaintSnowfield(img);
    PaintForest(img, skyline);
    PaintCabin(img);
    PaintTrail(img);
    PaintSparkles(img);
    PaintFir(img);
    return img;
}

} // namespace title
