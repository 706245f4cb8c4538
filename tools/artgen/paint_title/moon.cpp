// The full moon: a disc that looks round on the 320 x 200 screen (its pixels
// are taller than wide), with dark seas, a few craters and a softly darkened
// limb, dithered over the four moon greys.
#include <algorithm>
#include <cmath>

#include "title.h"

namespace title {

art::IndexedImage PaintMoon(const art::Palette& palette) {
    art::IndexedImage img(MoonWidth, MoonHeight, 0);
    img.palette = palette;
    const double cx = 26.0, cy = 21.5, rx = 24.6, ry = 20.6;
    struct Crater {
        double x, y, r;
    };
    const Crater craters[] = {{15, 13, 3.2}, {31, 29, 4.2}, {36, 11, 2.4}, {20, 31, 2.0},
                              {41, 22, 2.6}, {12, 25, 1.8}, {27, 7, 1.7}};
    for (int y = 0; y < MoonHeight - 1; ++y)
        for (int x = 1; x < MoonWidth; ++x) {
            double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            double r2 = u * u + v * v;
            if (r2 > 1.0) continue;
            double z = std::sqrt(1.0 - r2);
            // Full moon: lit almost from the front, a little from the upper left.
            double light = 0.62 + 0.4 * (z * 0.8 - u * 0.25 - v * 0.2);
            // Seas: broad dark patches of smooth noise.
            double sea = Fbm2(u * 1.6 + 3, v * 1.6 + 1, 3, 91);
            light -= 0.4 * std::clamp((sea + 0.02) * 3.0, 0.0, 1.0);
            for (const Crater& c : craters) {
                double dx = (x + 0.5 - c.x) / c.r, dy = (y + 0.5 - c.y) / (c.r * 0.85);
                double d = std::sqrt(dx * dx + dy * dy);
                if (d < 0.8)
                    light -= 0.25 * (1 - d / 0.8) + (dx + dy > 0 ? 0 : 0.1);
                else if (d < 1.15)
                    light += dx + dy > 0 ? 0.22 : -0.12; // lit rim, shadowed rim
            }
            light += 0.04 * Fbm2(x / 2.5, y / 2.5, 2, 92);
            if (r2 > 0.93) light = std::min(light, 0.3); // the limb melts into the sky
            double level = std::clamp(light, 0.0, 1.0) * 3.0;
            int grey = int(level);
            // dither only near the middle of a step, so that flat areas stay flat
            double f = level - grey;
            if (f > 0.35 && (f - 0.35) / 0.3 > Bayer4(x, y)) ++grey;
            img.at(x, y) = uint8_t(MoonGreyFirst + std::min(grey, 3));
        }
    return img;
}

} // namespace title
