// The night picture: the day picture's landscape under a black sky with a
// glow along the horizon and stars, and the cabin's lamp light on the snow.
#include <algorithm>
#include <cmath>

#include "title.h"

namespace title {

namespace {

bool IsDaySky(uint8_t v) {
    return v >= SkyFirst && v < SkyFirst + SkyCount;
}

// The glow's level at a row: nothing high up, rising towards the horizon.
// Between two levels a sparse ordered dither softens the step.
int GlowAt(int x, int y) {
    const double start = 52, end = SkyLastRow + 1;
    if (y < start) return 0;
    double t = std::pow((y - start) / (end - start), 1.5) * GlowCount;
    int level = int(t);
    double f = t - level;
    if (f > 0.7 && Bayer4(x, y) < (f - 0.7) * 1.6) ++level;
    return level == 0 ? 0 : GlowFirst + std::min(level, GlowCount) - 1;
}

void PaintStars(art::IndexedImage& img, const art::IndexedImage& day) {
    auto sky = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < Width && y <= SkyLastRow && IsDaySky(day.at(x, y));
    };
    for (int y = 0; y <= SkyLastRow; ++y)
        for (int x = 0; x < Width; ++x) {
            double h = Hash01(x, y, 81);
            // A faint band of the galaxy crosses from the upper left to the right.
            double across = (y - 10 - (x - 40) * 0.22) / 16.0;
            double band = std::exp(-across * across) * (0.6 + 0.4 * Fbm2(x / 17.0, y / 9.0, 2, 84));
            double density = 0.0105 * (1.0 - 0.5 * y / SkyLastRow) + 0.05 * band;
            if (!sky(x, y) || h > density) continue;
            // Most stars are faint; one in eight is bright, and the brightest
            // get a small cross of light.
            double b = Hash01(x, y, 82);
            int level = b < 0.55 ? 1 + int(b * 4) % 2 : b < 0.88 ? 3 + int(b * 10) % 2 : 5;
            bool warm = Hash01(x, y, 83) < 0.18 && level >= 3;
            img.at(x, y) = uint8_t(warm ? StarFirst + StarCount - 1 : StarFirst + level);
            if (b > 0.965) {
                img.at(x, y) = uint8_t(StarFirst + 6);
                const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
                for (int k = 0; k < 4; ++k)
                    if (sky(x + dx[k], y + dy[k])) img.at(x + dx[k], y + dy[k]) = StarFirst + 2;
            }
        }
}

// The lamp light falling out of the cabin's two windows onto the snow in
// front of its wall: under each window a soft fan, brightest at the wall
// and breaking up into the snow towards the viewer, scattered pixels
// rather than a block, in a handful of pixels, since the night picture is
// the day picture but for the sky.
void PaintLampLight(art::IndexedImage& img) {
    constexpr int Wall = 141; // the wall's lowest row; the snow starts below it
    static const char* const fan[] = {"..12221..", ".0.121.0.", "..0.1.0..", "...0.0..."};
    for (int window : {110, 124})
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 9; ++k) {
                char c = fan[row][k];
                if (c != '.')
                    img.at(window - 4 + k, Wall + 1 + row) = uint8_t(LampSpillFirst + c - '0');
            }
}

} // namespace

art::IndexedImage PaintNight(const art::IndexedImage& day, const art::Palette& palette) {
    art::IndexedImage img = day;
    img.palette = palette;
    for (int y = 0; y <= SkyLastRow; ++y)
        for (int x = 0; x < Width; ++x)
            if (IsDaySky(day.at(x, y))) img.at(x, y) = uint8_t(GlowAt(x, y));
    PaintStars(img, day);
    PaintLampLight(img);
    return img;
}

} // namespace title
