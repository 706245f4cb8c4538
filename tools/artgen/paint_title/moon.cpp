// The full moon: a disc that looks round on the 320 x 200 screen (its pixels
// are taller than wide), with the familiar dark seas and a few craters, in
// flat areas of the four moon greys: highlands lightest, then the rim and
// the seas' edges, the seas, and the darkest sea floors. No dithering, so the
// disc stays clean at 1:1. The disc sits at the top of its image, so that a
// few rows of sky stay between the risen moon and the logo below it.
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
    {0.14, -0.33, 0.18, 0.17, 0.8},  // the sea to its right
    {0.30, -0.06, 0.25, 0.23, 0.75}, // below that, near the middle
    {0.66, -0.26, 0.12, 0.11, 1.0},  // the lone oval near the right limb
    {-0.52, 0.06, 0.29, 0.48, 0.75}, // the wide ocean along the left
    {-0.22, 0.34, 0.23, 0.17, 0.7},  // a fainter sea below the middle
    {0.54, 0.20, 0.13, 0.15, 0.7},   // one on the right below the oval
    {0.32, 0.36, 0.12, 0.11, 0.7},   // a small one below the middle sea
};

struct Crater {
    double u, v, r; // r in disc units across; drawn round on the screen
    bool bright;    // a young crater: a bright spot instead of a dark pit
};

constexpr Crater Craters[] = {
    {-0.08, 0.70, 0.09, true},  // bright crater in the southern highlands
    {-0.34, -0.04, 0.07, true}, // bright crater in the ocean
    {0.38, 0.60, 0.08, false},  {-0.52, 0.55, 0.07, false}, {0.12, -0.72, 0.07, false},
};

// How much of the sea lies at a point: 0 in the highlands, up to the
// patch's depth inside it. The outlines are bent a little by noise so that
// they look natural.
double SeaAt(double u, double v) {
    double wobble = 0.22 * Fbm2(u * 4.0 + 3, v * 4.0 + 1, 2, 91);
    double sea = 0;
    for (const Patch& p : Seas) {
        double du = (u - p.u) / p.ru, dv = (v - p.v) / p.rv;
        double d = std::sqrt(du * du + dv * dv) + wobble / std::min(p.ru, p.rv) * 0.25;
        sea = std::max(sea, p.depth * std::clamp((1.0 - d) / 0.45, 0.0, 1.0));
    }
    return sea;
}

// The grey step (0 darkest .. 3 lightest) of a point inside the disc.
int GreyStep(double u, double v, double r2) {
    // Seas in two steps below the highlands, with an edge step between, so
    // every sea fades in over two levels; only the deepest reach the darkest.
    double sea = SeaAt(u, v);
    int step = sea < 0.2 ? 3 : sea < 0.5 ? 2 : sea < 0.85 ? 1 : 0;
    for (const Crater& c : Craters) {
        double du = (u - c.u) / c.r, dv = (v - c.v) / c.r;
        double d = std::sqrt(du * du + dv * dv);
        if (d >= 1.0) continue;
        if (c.bright)
            step = d < 0.55 ? 3 : std::max(step, 2);
        else
            step = d < 0.5 ? std::min(step, 1) : du + dv > 0 ? 3 : std::min(step, 2);
    }
    // The limb: one step darker all round, two on the side away from the
    // light (the lower right), never below the seas' darkest.
    double limb = std::sqrt(r2);
    if (limb > 0.93) step = std::min(step, (u + v > 0.5 && limb > 0.95) ? 1 : 2);
    return step;
}

} // namespace

art::IndexedImage PaintMoon(const art::Palette& palette) {
    art::IndexedImage img(MoonWidth, MoonHeight, 0);
    img.palette = palette;
    const double cx = 26.0, cy = 19.5, ry = 19.5, rx = ry * 1.2;
    constexpr int Sub = 4; // samples per pixel side for the rim's coverage
    for (int y = 0; y < MoonHeight - 1; ++y)
        for (int x = 1; x < MoonWidth; ++x) {
            int inside = 0;
            for (int sy = 0; sy < Sub; ++sy)
                for (int sx = 0; sx < Sub; ++sx) {
                    double u = (x + (sx + 0.5) / Sub - cx) / rx,
                           v = (y + (sy + 0.5) / Sub - cy) / ry;
                    inside += u * u + v * v <= 1.0;
                }
            if (inside * 5 < Sub * Sub * 3) continue; // less than 60% covered: sky
            double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            double r2 = std::min(1.0, u * u + v * v);
            img.at(x, y) = uint8_t(MoonGreyFirst + GreyStep(u, v, r2));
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
