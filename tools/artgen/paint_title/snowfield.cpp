// The snowfield: a height field of open snow and wind-blown drifts seen in
// perspective from a little above the valley floor, drawn the way the
// voxel landscapes of the time were, column by column from the front to
// the back, so that a drift's crest hides the snow behind it. Each pixel
// is lit by a low sun from the upper left: the drifts' long windward sides
// face it and shine, their steep lee sides turn away into blue shade and
// throw shadows across the snow to the right. The far snow fades into the
// haze of the valley.
#include <algorithm>
#include <cmath>

#include "landscape.h"

namespace title {

namespace {

// The view: the horizon row, the focal length in pixels and the eye's
// height above the snow, so that the flat snow reaches row 199 at depth 1.
constexpr double HorizonRow = 112, Focal = 160, EyeHeight = 87.0 / 160;
constexpr double CentreColumn = Width / 2.0;

// Towards the sun: from the left, a little behind the viewer, low.
constexpr double SunX = -0.79, SunY = 0.526, SunZ = -0.316;
constexpr double FlatSnow = 8.0 / 15; // the open snow's shade, on an entry of the ramp

// A drift, placed by hand in screen terms: the column of its middle, the
// row of its base, how many columns it reaches to either side, how many
// rows it rises, and how far its crest is pushed to the left (the wind came
// from the left, so the windward side is long and the lee side steep).
struct Drift {
    double x, row, reach, height, lean;
};

// Far to near: long low ridges along the far field, drifts of all lengths
// across the middle from behind the fir towards the massif, open snow
// around the cabin and under the lettering, and in front one long wave
// that the footprints cross, with two more beside it.
constexpr Drift Drifts[] = {
    {150, 127, 30, 1.5, 0.3},  {262, 126.5, 34, 1.5, 0.3}, {70, 130, 24, 1.8, 0.3},
    {200, 129, 16, 1.2, 0.2},  {226, 139, 30, 2.5, 0.35},  {300, 143, 24, 4.0, 0.35},
    {252, 150, 40, 4.0, 0.45}, {160, 152, 18, 3.0, 0.3},   {196, 158, 12, 3.5, 0.25},
    {118, 158, 30, 5.0, 0.4},  {70, 163, 16, 4.5, 0.3},    {300, 176, 22, 6.0, 0.3},
    {150, 188, 60, 8.0, 0.45}, {214, 197, 28, 9.0, 0.3},   {70, 199, 30, 8.0, 0.3}};

// A drift in ground units: its middle (X across, Z away from the viewer),
// half length and half depth, height and the shift of its crest.
struct Mound {
    double x, z, a, b, h, lean;
};

std::vector<Mound> Mounds() {
    std::vector<Mound> mounds;
    for (const Drift& d : Drifts) {
        double z = Focal * EyeHeight / (d.row - HorizonRow);
        double a = 1.5 * d.reach * z / Focal, h = 1.4 * d.height * z / Focal;
        mounds.push_back({(d.x - CentreColumn) * z / Focal, z + 0.3 * a, a, 0.4 * a, h, d.lean});
    }
    return mounds;
}

// The snow's height at a point of the valley floor.
double HeightAt(const std::vector<Mound>& mounds, double x, double z) {
    double h = 0.02 * Fbm2(x * 0.9, z * 0.7, 2, 41); // the floor's gentle swells
    // Wind ripples across the open snow in the middle distance, bent by the
    // wind's gusts.
    double ripples = SmoothStep(1.4, 2.2, z) * SmoothStep(6.0, 4.0, z);
    if (ripples > 0) h += 0.003 * ripples * std::sin(z * 55.0 + 4.0 * Fbm2(x * 1.5, z, 2, 43));
    for (const Mound& m : mounds) {
        double u = (x - m.x) / m.a, w = (z - m.z) / m.b;
        if (std::fabs(u) >= 1.0 || std::fabs(w) >= 1.0) continue;
        // the crest pushed to the left: a long windward and a short lee side
        double peak = -m.lean;
        double v = u < peak ? (u - peak) / (1.0 + peak) : (u - peak) / (1.0 - peak);
        // a long crest across the view, rounded over and falling away in front
        double r = std::pow(std::fabs(v), 3.0) + w * w;
        if (r < 1.0) h += m.h * std::pow(1.0 - r, 1.6);
    }
    return h;
}

// Whether a point of the snow lies in the shadow of a drift between it and the sun.
bool InShadow(const std::vector<Mound>& mounds, double x, double z, double h) {
    for (double s = 0.01; s < 1.2; s += 0.01) {
        double px = x + SunX * s, pz = z + SunZ * s, py = h + SunY * s;
        if (HeightAt(mounds, px, pz) > py + 0.002) return true;
    }
    return false;
}

// The shade of the snow at a point, 0..1 along the snow ramp.
double ShadeAt(const std::vector<Mound>& mounds, double x, double z) {
    const double e = 0.004;
    double h = HeightAt(mounds, x, z);
    double gx = (HeightAt(mounds, x + e, z) - HeightAt(mounds, x - e, z)) / (2 * e);
    double gz = (HeightAt(mounds, x, z + e) - HeightAt(mounds, x, z - e)) / (2 * e);
    double n = std::sqrt(gx * gx + 1 + gz * gz);
    double lambert = std::fmax(0.0, (-gx * SunX + SunY - gz * SunZ) / n);
    // The open snow takes one entry of the ramp, undithered.
    double t = FlatSnow + 0.8 * (lambert - SunY);
    if (InShadow(mounds, x, z, h)) t = std::fmin(t, 0.3);
    // The far snow fades into the valley's haze, a little paler; the snow
    // nearest the viewer lies a little deeper, which frames the picture.
    t -= 0.06 * SmoothStep(1.8, 1.0, z);
    return t + (FlatSnow + 0.05 - t) * 0.5 * SmoothStep(3.0, 9.5, z);
}

} // namespace

int Dithered(const Ramp& ramp, double t, int x, int y) {
    double v = Clamp01(t) * (ramp.count - 1);
    int i = int(std::floor(v));
    double f = Clamp01((v - i - 0.5) * 2.0 + 0.5);
    if (i + 1 < ramp.count && Bayer4(x, y) < f) ++i;
    return ramp.first + i;
}

void PaintSnowfield(Canvas& canvas) {
    const std::vector<Mound> mounds = Mounds();
    for (int x = 0; x < Width; ++x) {
        const int farEdge = int(std::ceil(FloorRow(x)));
        int top = Height; // the rows from here down are painted
        // Where a crest hides the snow behind it, its last pixel takes the
        // light a step brighter and the snow that shows again behind it
        // starts a step deeper, so that each drift stands off the next.
        double crestZ = 0;
        for (double z = 0.6; z < 40.0 && top > farEdge; z *= 1.003) {
            double gx = (x + 0.5 - CentreColumn) * z / Focal;
            double row = HorizonRow + Focal * (EyeHeight - HeightAt(mounds, gx, z)) / z;
            if (row >= top) {
                if (crestZ == 0 && top < Height) crestZ = z;
                continue;
            }
            double t = ShadeAt(mounds, gx, z);
            if (crestZ > 0 && z > crestZ * 1.04) {
                double& crest = canvas.shades[size_t(top) * Width + size_t(x)];
                if (crest > FlatSnow - 0.05) {
                    crest += 0.12;
                    canvas.img.at(x, top) = uint8_t(Dithered(Snow, crest, x, top));
                }
                t -= 0.1;
            }
            crestZ = 0;
            for (; top > std::max(farEdge, int(std::ceil(row - 0.5))); --top) {
                canvas.put(x, top - 1, Dithered(Snow, t, x, top - 1), Layer::Field);
                canvas.shades[size_t(top - 1) * Width + size_t(x)] = t;
            }
        }
        for (; top > farEdge; --top) { // the last rows before the far edge
            canvas.put(x, top - 1, Dithered(Snow, FlatSnow, x, top - 1), Layer::Field);
            canvas.shades[size_t(top - 1) * Width + size_t(x)] = FlatSnow;
        }
    }
}

void DarkenField(Canvas& canvas, int x, int y, double amount) {
    if (!canvas.is(x, y, Layer::Field)) return;
    double& t = canvas.shades[size_t(y) * Width + size_t(x)];
    t = std::fmax(0.0, t - amount);
    canvas.img.at(x, y) = uint8_t(Dithered(Snow, t, x, y));
}

} // namespace title
