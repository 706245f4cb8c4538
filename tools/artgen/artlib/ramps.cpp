/*
 * Maps shades to palette entries and fills those entries by interpolating between key colours.
 */
#include <algorithm>
#include <cmath>

#include "artlib.h"

namespace art {

namespace {

uint8_t Level(double v) {
    return uint8_t(std::lround(std::fmin(63.0, std::fmax(0.0, v))));
}

} // namespace

int Ramp::at(double t) const {
    int i = int(std::floor(std::fmin(1.0, std::fmax(0.0, t)) * count));
    // With count 4, t = 0.5 gives step 2; t = 1 gives 4, capped to 3.
    return first + std::min(i, count - 1);
}

void Spread(Palette& palette, int first, int count, const std::vector<Rgb6>& keys) {
    for (int i = 0; i < count; ++i) {
        double t = count == 1 ? 0.0 : double(i) / (count - 1) * double(keys.size() - 1);
        // Needs at least two keys. The cap keeps k + 1 valid at the end: with three keys the last
        // entry has t = 2, k = 1, f = 1.
        size_t k = std::min(size_t(t), keys.size() - 2);
        double f = t - double(k);
        const Rgb6 &a = keys[k], &b = keys[k + 1];
        palette[size_t(first + i)] = {Level(a.r + (b.r - a.r) * f), Level(a.g + (b.g - a.g) * f),
                                      Level(a.b + (b.b - a.b) * f)};
    }
}

void Spread(Palette& palette, Ramp ramp, const std::vector<Rgb6>& keys) {
    Spread(palette, ramp.first, ramp.count, keys);
}

} // namespace art
