// The full moon: a disc that looks round on the 320 x 200 screen (its pixels
// are taller than wide), with the familiar seas, bright ray craters and a
// few shadowed highland craters, in flat areas of the four moon greys:
// highlands lightest, then the rim, the seas' edges and the rays, the seas,
// and the darkest sea floors. No dithering, so the disc stays clean at 1:1.
// The disc sits at the top of its image, so that a few rows of sky stay
// between the risen moon and the logo below it. The sleigh crosses rows 18
// to 24 of the image: the darkest floors lie above them, so the black
// silhouette stands on calm greys all the way across: the rays stop short of
// those rows.
#include <algorithm>
#include <cmath>

#include "title.h"

namespace title {

namespace {

constexpr double CentreX = 26.0, CentreY = 19.5, RadiusY = 19.5, RadiusX = RadiusY * 1.2;

// One lobe of a sea, an ellipse in disc coordinates (-1..1 across, y
// down). A sea is the union of its lobes, so its outline has the bays and
// capes of the real one rather than an oval's.
struct Lobe {
    double u, v, ru, rv;
};

// The seas as the full moon shows them: the great ocean down the left, the
// round seas of the north, the chain to the east and the lone oval near the
// right limb.
constexpr Lobe Seas[] = {
    {-0.62, -0.02, 0.19, 0.34}, {-0.49, 0.22, 0.17, 0.19},  {-0.42, -0.22, 0.14, 0.14},
    {-0.70, -0.36, 0.12, 0.14},                             // the ocean along the left
    {-0.27, -0.43, 0.27, 0.24}, {-0.44, -0.30, 0.13, 0.13}, // the great round sea
    {-0.04, -0.72, 0.30, 0.08}, {0.26, -0.69, 0.17, 0.07},  // the cold sea along the north
    {0.17, -0.38, 0.15, 0.15},                              // the clear sea
    {0.33, -0.08, 0.19, 0.15},  {0.21, 0.03, 0.12, 0.10},   {0.45, -0.17, 0.10, 0.10}, // tranquil
    {0.03, -0.13, 0.08, 0.07},                             // the middle bay
    {0.68, -0.28, 0.11, 0.14},                             // the lone oval
    {0.58, 0.16, 0.11, 0.16},   {0.39, 0.31, 0.08, 0.09},  // fertile and nectar seas
    {-0.18, 0.36, 0.18, 0.12},  {-0.50, 0.46, 0.09, 0.09}, // clouds and moisture
};

// The darkest floors, inside the northern seas and the oval.
constexpr Lobe Floors[] = {
    {-0.24, -0.47, 0.14, 0.11}, {0.17, -0.39, 0.08, 0.08}, {0.68, -0.29, 0.06, 0.07}};

// How far inside a set of lobes a point lies, in screen pixels (negative
// outside), with the outline bent a little by noise.
template <size_t N> double DepthIn(const Lobe (&lobes)[N], double u, double v, double grow = 1.25) {
    double depth = -1e9;
    for (const Lobe& l : lobes) {
        double du = (u - l.u) / (l.ru * grow), dv = (v - l.v) / (l.rv * grow);
        double d = std::sqrt(du * du + dv * dv);
        depth = std::max(depth, (1.0 - d) * std::min(l.ru * RadiusX, l.rv * RadiusY) * grow);
    }
    return depth + 0.45 * Fbm2(u * 5.0 + 3, v * 5.0 + 1, 2, 91);
}

// A ray crater: streaks of its bright ejecta run out over the seas.
struct RayCrater {
    double u, v, radius;         // radius in pixels of the bright floor
    std::vector<double> rayEnds; // (u, v) pairs where its rays end
};

const std::vector<RayCrater>& RayCraters() {
    static const std::vector<RayCrater> craters = {
        // the young crater of the south, whose long rays run up to the
        // middle of the disc
        {-0.11, 0.72, 1.2, {-0.02, 0.30, 0.22, 0.32, -0.58, 0.34, 0.36, 0.52, -0.34, 0.30}},
        // the bright splash between the great round sea and the ocean
        {-0.23,
         -0.21,
         1.3,
         {-0.05, -0.36, -0.42, -0.38, -0.06, -0.10, -0.40, -0.08, -0.24, -0.02, -0.10, -0.26}},
        {-0.52, -0.24, 0.8, {-0.64, -0.10, -0.38, -0.10, -0.66, -0.36}}, // its smaller twin
        {-0.73, -0.40, 0.7, {}}, // the brightest spot on the moon, in the ocean
    };
    return craters;
}

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay;
    double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// Whether a pixel lies on a ray, measured in pixels so that rays stay one
// pixel wide; they thin out towards their ends.
bool OnRay(double x, double y) {
    for (const RayCrater& c : RayCraters()) {
        double cx = CentreX + c.u * RadiusX, cy = CentreY + c.v * RadiusY;
        for (size_t i = 0; i + 1 < c.rayEnds.size(); i += 2) {
            double ex = CentreX + c.rayEnds[i] * RadiusX, ey = CentreY + c.rayEnds[i + 1] * RadiusY;
            double along = std::hypot(x - cx, y - cy) / std::hypot(ex - cx, ey - cy);
            if (along > 1.0) continue;
            if (SegmentDistance(x, y, cx, cy, ex, ey) < 0.62 - 0.25 * along) return true;
        }
    }
    return false;
}

// Highland craters, drawn as the moon painters of old drew them: a crescent
// of shadow inside the rim on the side towards the light (the upper left).
struct Crater {
    double u, v, radius; // radius in pixels
};

constexpr Crater Craters[] = {{0.22, 0.62, 2.3},   {-0.44, 0.74, 1.7}, {0.48, 0.52, 1.6},
                              {0.06, 0.88, 1.4},   {0.76, 0.40, 1.5},  {0.46, -0.62, 1.5},
                              {-0.52, -0.74, 1.4}, {0.80, -0.02, 1.3}};

// The grey step (0 darkest .. 3 lightest) of a pixel inside the disc.
int GreyStep(double x, double y) {
    double u = (x - CentreX) / RadiusX, v = (y - CentreY) / RadiusY;
    // Seas in two steps below the highlands, with an edge step between, so
    // every sea fades in over two levels; the darkest floors inside them.
    double sea = DepthIn(Seas, u, v);
    int step = sea < 0 ? 3 : sea < 0.9 ? 2 : 1;
    if (step == 1 && DepthIn(Floors, u, v) > 0) step = 0;
    // Rays lighten the seas by a step; the highlands are as light already.
    if (step < 3 && OnRay(x, y)) ++step;
    for (const RayCrater& c : RayCraters()) {
        double d = std::hypot(x - (CentreX + c.u * RadiusX), y - (CentreY + c.v * RadiusY));
        if (d < c.radius)
            step = 3;
        else if (d < c.radius + 1.0)
            step = std::min(step, 2); // a darker ring sets it off
    }
    for (const Crater& c : Craters) {
        double dx = x - (CentreX + c.u * RadiusX), dy = y - (CentreY + c.v * RadiusY);
        double d = std::hypot(dx, dy);
        if (d < c.radius && d > c.radius * 0.35 && dx + dy < -0.3) step = std::min(step, 2);
    }
    // The limb: one step darker all round, two on the side away from the
    // light (the lower right).
    double limb = std::hypot(u, v);
    if (limb > 0.93) step = std::min(step, (u + v > 0.5 && limb > 0.95) ? 1 : 2);
    return step;
}

} // namespace

art::IndexedImage PaintMoon(const art::Palette& palette) {
    art::IndexedImage img(MoonWidth, MoonHeight, 0);
    img.palette = palette;
    constexpr int Sub = 4; // samples per pixel side for the rim's coverage
    for (int y = 0; y < MoonHeight - 1; ++y)
        for (int x = 1; x < MoonWidth; ++x) {
            int inside = 0;
            for (int sy = 0; sy < Sub; ++sy)
                for (int sx = 0; sx < Sub; ++sx) {
                    double u = (x + (sx + 0.5) / Sub - CentreX) / RadiusX,
                           v = (y + (sy + 0.5) / Sub - CentreY) / RadiusY;
                    inside += u * u + v * v <= 1.0;
                }
            if (inside * 5 < Sub * Sub * 3) continue; // less than 60% covered: sky
            img.at(x, y) = uint8_t(MoonGreyFirst + GreyStep(x + 0.5, y + 0.5));
        }
    // A lone darker pixel in a flat area reads as noise, not as a feature:
    // it takes the colour around it. Lone bright pixels are the bright
    // craters and stay.
    art::IndexedImage painted = img;
    for (int y = 1; y + 1 < MoonHeight; ++y)
        for (int x = 1; x + 1 < MoonWidth; ++x) {
            uint8_t v = painted.at(x, y), left = painted.at(x - 1, y);
            if (v && v < MoonGreyFirst + 3 && left > v && left == painted.at(x + 1, y) &&
                left == painted.at(x, y - 1) && left == painted.at(x, y + 1))
                img.at(x, y) = left;
        }
    // Where two outlines cross they can leave a 2 x 2 checker, which
    // flickers as the moon moves; give such a block's top right the colour
    // of its top left.
    for (int y = 0; y + 1 < MoonHeight; ++y)
        for (int x = 0; x + 1 < MoonWidth; ++x) {
            uint8_t a = img.at(x, y), b = img.at(x + 1, y);
            if (a != b && img.at(x + 1, y + 1) == a && img.at(x, y + 1) == b && a && b)
                img.at(x + 1, y) = a;
        }
    return img;
}

} // namespace title
