// The full moon: a disc that looks round on the 320 x 200 screen (its pixels
// are taller than wide), with three soft seas and two bright young craters,
// in flat areas of the moon's greys: highlands and crater floors lightest
// (entry 4), then the seas (3) and their deep middles (2). The limb is
// smoothed: a pixel that the disc only partly covers takes a grey between
// its surface's and the darkest, so the outline steps round instead of
// running flat across the top, and a band along the limb is a step darker
// than the middle. Around it the darkest grey (1) is a soft glow of
// moonlight in the black sky, solid next to the limb and thinning out in
// an ordered dither, every glowing pixel resting on the glow nearer the
// disc. No dither on the disc itself, so it stays clean at 1:1. The seas'
// outlines are smooth: each sea is a sum of soft blobs, warped a little by
// noise, cut at one level where most of a pixel lies. The disc sits high in
// its image, so that a few rows of sky stay between the risen moon and the
// logo below it. The sleigh crosses rows 18 to 24 of the image: there the
// disc is plain highland, the lightest grey from limb band to limb band, so
// the black silhouette stands out clean all the way across.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "title.h"

namespace title {

namespace {

constexpr double CentreX = 26.0, CentreY = 20.0, RadiusY = 16.5, RadiusX = RadiusY * 1.2;

// The grey steps, darkest first: entries 1 to 4. The halo's grey lies only
// outside the disc.
enum Step { Halo, Sea, Edge, Highland };

// One soft blob of a sea, an ellipse in disc coordinates (-1..1 across, y
// down). A sea's outline is where the summed blobs reach one half.
struct Blob {
    double u, v, ru, rv;
};

template <size_t N> double Field(const Blob (&blobs)[N], double u, double v) {
    double sum = 0.0;
    for (const Blob& b : blobs) {
        double du = (u - b.u) / b.ru, dv = (v - b.v) / b.rv;
        sum += std::exp(-(du * du + dv * dv));
    }
    return sum;
}

// The seas, a step darker than the highlands, in three soft shapes that
// keep clear of the belt the sleigh crosses: in the north west the ocean
// and the great round sea as one, in the north east the clear and the
// tranquil seas, and the clouds sea in the south west.
constexpr Blob Seas[] = {
    {-0.50, -0.55, 0.36, 0.26}, {-0.76, -0.40, 0.16, 0.14}, // north west
    {0.40, -0.56, 0.24, 0.20},  {0.60, -0.42, 0.12, 0.10},  // north east
    {-0.22, 0.63, 0.34, 0.15},  {-0.50, 0.56, 0.14, 0.12},  // south west
};

// The seas' deep middles, a step darker again: one rounded stretch in the
// north west from the great round sea into the ocean, and a smaller one in
// the clouds sea.
constexpr Blob Deeps[] = {
    {-0.52, -0.58, 0.28, 0.14},
    {-0.28, 0.64, 0.16, 0.08},
};

// The rows of the light belt, where the sleigh crosses, with a row to
// spare above and below: plain highland there, no seas, rays or craters.
constexpr int BeltFirst = 17, BeltLast = 25;

// How far in from the limb the disc darkens by a step, in pixel widths.
constexpr double LimbBand = 1.1;

// A sea's field at a point of the disc: its blobs summed where noise has
// pushed the point a little aside, with a grain of noise on top, so that
// the outline where the field reaches one half wanders like a real shore
// instead of following the blobs' ellipses.
template <size_t N> double SeaField(const Blob (&blobs)[N], double u, double v, uint32_t seed) {
    double wu = u + 0.03 * Noise2(u * 4.0 + 3.1, v * 4.0, seed),
           wv = v + 0.03 * Noise2(u * 4.0, v * 4.0 + 7.3, seed + 1);
    return Field(blobs, wu, wv) + 0.03 * Fbm2(u * 6.0, v * 6.0, 2, seed + 2);
}

// A bright young crater: a light floor with a rim of shadow on the side
// away from the light.
struct BrightCrater {
    double u, v, radius; // radius in pixels of the bright floor
};

// The young crater of the south, and the bright splash on the south shore
// of the great round sea.
constexpr BrightCrater BrightCraters[] = {{-0.04, 0.80, 1.2}, {-0.46, -0.44, 1.2}};

// A sea's step where the pixel's 3 x 3 samples mostly lie, so that shores
// run round instead of stepping along the rows.
Step SeaStep(double x, double y) {
    int deep = 0, sea = 0;
    for (int sy = -1; sy <= 1; ++sy)
        for (int sx = -1; sx <= 1; ++sx) {
            double u = (x + sx / 3.0 - CentreX) / RadiusX, v = (y + sy / 3.0 - CentreY) / RadiusY;
            deep += SeaField(Deeps, u, v, 95) > 0.5;
            sea += SeaField(Seas, u, v, 91) > 0.5;
        }
    if (deep >= 5) return Sea;
    return sea >= 5 ? Edge : Highland;
}

// The grey step of a pixel's surface, as if the disc covered it whole.
Step GreyStep(double x, double y) {
    Step step = Highland;
    if (y < BeltFirst || y >= BeltLast + 1) {
        step = SeaStep(x, y);
        for (const BrightCrater& c : BrightCraters) {
            double dx = x - (CentreX + c.u * RadiusX), dy = y - (CentreY + c.v * RadiusY);
            double d = std::hypot(dx, dy);
            if (d < c.radius)
                step = Highland;
            else if (d < c.radius + 1.0 && dx + dy > 0.0)
                step = std::min(step, Edge);
        }
    }
    // The limb is a little darker than the middle of the disc.
    double u = (x - CentreX) / RadiusX, v = (y - CentreY) / RadiusY;
    if ((1.0 - std::hypot(u, v)) * RadiusX < LimbBand) step = std::min(step, Edge);
    return step;
}

// How much of a pixel the disc covers, 0..1, from 4 x 4 samples.
double DiscCoverage(int x, int y) {
    constexpr int Sub = 4;
    int inside = 0;
    for (int sy = 0; sy < Sub; ++sy)
        for (int sx = 0; sx < Sub; ++sx) {
            double u = (x + (sx + 0.5) / Sub - CentreX) / RadiusX,
                   v = (y + (sy + 0.5) / Sub - CentreY) / RadiusY;
            inside += u * u + v * v <= 1.0;
        }
    return double(inside) / (Sub * Sub);
}

} // namespace

// How far a point lies outside the limb, in pixel widths (a row counts as
// the 1.2 widths that it is tall on the screen); 0 on the limb or inside.
double OutsideLimb(double x, double y) {
    double u = (x - CentreX) / RadiusX, v = (y - CentreY) / RadiusY;
    return std::fmax(0.0, (std::hypot(u, v) - 1.0) * RadiusX);
}

namespace {

// A pixel that the disc covers by less than this belongs to the halo.
constexpr double DiscCover = 0.3;

// The halo is solid where it touches the disc and this far off the limb,
// then thins out evenly to nothing this far off (four steps off the disc
// at most).
constexpr double HaloSolid = 1.0, HaloEnd = 3.0;
constexpr int HaloSteps = 4;

// Whether the halo lights a pixel this far off the limb: an ordered dither
// whose density falls with the distance, its pattern mirrored about the
// disc's middle so that both sides match.
bool HaloLit(int x, int y, double off) {
    static constexpr int Bayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    int mx = x < int(CentreX) ? 2 * int(CentreX) - 1 - x : x,
        my = y < int(CentreY) ? 2 * int(CentreY) - 1 - y : y;
    double density = (HaloEnd - off) / (HaloEnd - HaloSolid);
    return density * 16.0 > Bayer[my % 4][mx % 4] + 0.5;
}

// Steps off the disc, side by side (0 on the disc).
std::vector<int> StepsOffDisc(const art::IndexedImage& img) {
    std::vector<int> steps(size_t(MoonWidth * MoonHeight), -1);
    std::vector<std::pair<int, int>> queue;
    for (int y = 0; y < MoonHeight; ++y)
        for (int x = 0; x < MoonWidth; ++x)
            if (img.at(x, y)) steps[size_t(y * MoonWidth + x)] = 0, queue.emplace_back(x, y);
    for (size_t i = 0; i < queue.size(); ++i) {
        auto [x, y] = queue[i];
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= MoonWidth || ny >= MoonHeight) continue;
            int& s = steps[size_t(ny * MoonWidth + nx)];
            if (s < 0) s = steps[size_t(y * MoonWidth + x)] + 1, queue.emplace_back(nx, ny);
        }
    }
    return steps;
}

// The halo round the disc: solid where it touches it, an ordered dither
// beyond. Every glowing pixel rests, side by side, on one nearer the disc,
// so that none floats loose at the outer edge; and where the dither would
// make a 2 x 2 checker (which flickers as the moon moves) its outer black
// pixel glows too.
void PaintHalo(art::IndexedImage& img, uint8_t halo) {
    const std::vector<int> steps = StepsOffDisc(img);
    auto step = [&](int x, int y) { return steps[size_t(y * MoonWidth + x)]; };
    auto inside = [](int x, int y) {
        return x >= 1 && y >= 0 && x < MoonWidth && y < MoonHeight - 1;
    };
    auto rests = [&](int x, int y) {
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
            if (inside(x + dx, y + dy) && img.at(x + dx, y + dy) &&
                step(x + dx, y + dy) < step(x, y))
                return true;
        return false;
    };
    for (int ring = 1; ring <= HaloSteps; ++ring)
        for (int y = 0; y < MoonHeight - 1; ++y)
            for (int x = 1; x < MoonWidth; ++x)
                if (step(x, y) == ring && rests(x, y) &&
                    (ring == 1 || HaloLit(x, y, OutsideLimb(x + 0.5, y + 0.5))))
                    img.at(x, y) = halo;
    for (bool changed = true; changed;) {
        changed = false;
        for (int y = 0; y + 1 < MoonHeight - 1; ++y)
            for (int x = 1; x + 1 < MoonWidth; ++x) {
                uint8_t a = img.at(x, y), b = img.at(x + 1, y);
                if (a == b || img.at(x + 1, y + 1) != a || img.at(x, y + 1) != b) continue;
                if ((a != 0 && a != halo) || (b != 0 && b != halo)) continue;
                int bx = a == 0 ? x : x + 1; // the black pixels: (bx, y) and its diagonal
                int ox = bx == x ? x + 1 : x, oy = y + 1;
                bool outer = step(bx, y) >= step(ox, oy);
                int px = outer ? bx : ox, py = outer ? y : oy;
                img.at(px, py) = halo, changed = true;
            }
    }
}

} // namespace

art::IndexedImage PaintMoon(const art::Palette& palette) {
    art::IndexedImage img(MoonWidth, MoonHeight, 0);
    img.palette = palette;
    auto grey = [](int step) { return uint8_t(MoonGreyFirst + step); };
    for (int y = 0; y < MoonHeight - 1; ++y)
        for (int x = 1; x < MoonWidth; ++x) {
            double cover = DiscCoverage(x, y);
            if (cover < DiscCover) continue;
            // A partly covered pixel of the limb: its surface's grey mixed
            // towards the halo's by how much of it lies off the disc.
            Step surface = GreyStep(x + 0.5, y + 0.5);
            int step = int(std::lround(int(Halo) + (int(surface) - int(Halo)) * cover));
            img.at(x, y) = grey(std::max<int>(step, Sea));
        }
    // A lone darker pixel in a flat area reads as noise, not as a feature:
    // it takes the colour around it. Lone bright pixels are the bright
    // craters and stay.
    art::IndexedImage painted = img;
    for (int y = 1; y + 1 < MoonHeight; ++y)
        for (int x = 1; x + 1 < MoonWidth; ++x) {
            uint8_t v = painted.at(x, y), left = painted.at(x - 1, y);
            if (v && v < grey(Highland) && left > v && left == painted.at(x + 1, y) &&
                left == painted.at(x, y - 1) && left == painted.at(x, y + 1))
                img.at(x, y) = left;
        }
    PaintHalo(img, grey(Halo));
    // A 2 x 2 checker flickers as the moon moves; give such a block's top
    // right the colour of its top left, until none is left.
    for (bool changed = true; changed;) {
        changed = false;
        for (int y = 0; y + 1 < MoonHeight; ++y)
            for (int x = 0; x + 1 < MoonWidth; ++x) {
                uint8_t a = img.at(x, y), b = img.at(x + 1, y);
                if (a != b && img.at(x + 1, y + 1) == a && img.at(x, y + 1) == b)
                    img.at(x + 1, y) = a, changed = true;
            }
    }
    return img;
}

} // namespace title
