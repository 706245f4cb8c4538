// The full moon: a disc that looks round on the 320 x 200 screen (its pixels
// are taller than wide), with the familiar dark seas as smooth patches, a
// few craters and a softly darkened limb, over the four moon greys.
#include <algorithm>
#include <cmath>

#include "title.h"

namespace title {

namespace {

// A patch of the disc, in disc coordinates (-1..1 across, y down).
struct Patch {
    double u, v, ru, rv, depth;
};

// The seas as the full moon shows them: a large dark group in the upper
// half and on the left, single smaller ones on the right and below.
constexpr Patch Seas[] = {
    {-0.24, -0.34, 0.33, 0.27, 1.0}, // the big round sea, upper left of centre
    {0.14, -0.33, 0.18, 0.17, 0.9},  // the sea to its right
    {0.30, -0.04, 0.24, 0.19, 0.9},  // below that, near the middle
    {0.66, -0.26, 0.12, 0.11, 1.0},  // the lone oval near the right limb
    {-0.52, 0.06, 0.29, 0.48, 0.85}, // the wide ocean along the left
    {-0.22, 0.34, 0.23, 0.17, 0.8},  // a fainter sea below the middle
    {0.54, 0.20, 0.13, 0.15, 0.85},  // one on the right below the oval
    {0.32, 0.34, 0.09, 0.08, 0.8},   // a small one below the middle sea
};

struct Crater {
    double u, v, r; // r in disc units across; drawn round on the screen
    bool bright;    // a young crater: a bright spot instead of a dark pit
};

constexpr Crater Craters[] = {
    {-0.08, 0.70, 0.07, true},  // bright crater in the southern highlands
    {-0.32, -0.06, 0.05, true}, // bright crater in the ocean
    {0.36, 0.58, 0.08, false},  {-0.50, 0.52, 0.07, false},
    {0.10, -0.70, 0.06, false}, {0.72, 0.30, 0.05, false},
};

// How much of the sea lies at a point: 0 in the highlands, up to 1. The
// outlines are bent a little by noise so that they look natural.
double SeaAt(double u, double v) {
    double wobble = 0.12 * Fbm2(u * 3.0 + 3, v * 3.0 + 1, 2, 91);
    double sea = 0;
    for (const Patch& p : Seas) {
        double du = (u - p.u) / p.ru, dv = (v - p.v) / p.rv;
        double d = std::sqrt(du * du + dv * dv) + wobble / std::min(p.ru, p.rv) * 0.25;
        sea = std::max(sea, p.depth * std::clamp((1.0 - d) / 0.3, 0.0, 1.0));
    }
    return sea;
}

} // namespace

art::IndexedImage PaintMoon(const art::Palette& palette) {
    art::IndexedImage img(MoonWidth, MoonHeight, 0);
    img.palette = palette;
    const double cx = 26.0, cy = 21.5, rx = 24.6, ry = 20.6;
    for (int y = 0; y < MoonHeight - 1; ++y)
        for (int x = 1; x < MoonWidth; ++x) {
            double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            double r2 = u * u + v * v;
            if (r2 > 1.0) continue;
            double z = std::sqrt(1.0 - r2);
            // Full moon: lit almost from the front, a little from the upper left.
            double light = 0.62 + 0.38 * z - 0.06 * (u + v);
            light -= 0.6 * SeaAt(u, v);
            for (const Crater& c : Craters) {
                double du = (u - c.u) / c.r, dv = (v - c.v) / c.r;
                double d = std::sqrt(du * du + dv * dv);
                if (c.bright)
                    light += d < 1.0 ? 0.35 * (1 - d) + 0.1 : 0.0;
                else if (d < 0.75)
                    light -= 0.25;
                else if (d < 1.15)
                    light += du + dv > 0 ? 0.18 : -0.1; // lit rim, shadowed rim
            }
            if (r2 > 0.93) light = std::min(light, 0.3); // the limb melts into the sky
            double level = std::clamp(light, 0.0, 1.0) * 3.0;
            int grey = int(level);
            // dither only near the middle of a step, so that flat areas stay flat
            double f = level - grey;
            if (f > 0.4 && (f - 0.4) / 0.2 > Bayer4(x, y)) ++grey;
            img.at(x, y) = uint8_t(MoonGreyFirst + std::min(grey, 3));
        }
    return img;
}

} // namespace title
