/*
 * Hashes lattice points into repeatable numbers, blends the four around a position into smooth
 * noise and sums octaves of it; the one-dimensional forms are slices through the two-dimensional
 * ones.
 */
#include <cmath>

#include "title.h"

namespace title {

namespace {

uint32_t Mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

double Lattice(int x, int y, uint32_t seed) {
    return Hash01(x, y, seed) * 2.0 - 1.0;
}

// The slope is zero at 0 and 1, so neighbouring cells join without a crease.
double Smooth(double t) {
    return t * t * (3.0 - 2.0 * t);
}

} // namespace

double Hash01(int x, int y, uint32_t seed) {
    uint32_t h = Mix(uint32_t(x) * 0x9e3779b1U ^ Mix(uint32_t(y) * 0x85ebca77U ^ Mix(seed)));
    // 24 bits over 2^24 stay below 1.
    return double(h >> 8) / double(1 << 24);
}

double Noise1(double x, uint32_t seed) {
    return Noise2(x, 0.5, seed);
}

double Noise2(double x, double y, uint32_t seed) {
    // Floor, unlike a cast, keeps fractions positive below zero: -0.3 gives cell -1 and 0.7.
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    double fx = Smooth(x - ix), fy = Smooth(y - iy);
    double top = Lattice(ix, iy, seed) * (1 - fx) + Lattice(ix + 1, iy, seed) * fx;
    double bottom = Lattice(ix, iy + 1, seed) * (1 - fx) + Lattice(ix + 1, iy + 1, seed) * fx;
    return top * (1 - fy) + bottom * fy;
}

double Fbm1(double x, int octaves, uint32_t seed) {
    return Fbm2(x, 0.5, octaves, seed);
}

// Octaves at double frequency and half amplitude, normalised to -1..1.
double Fbm2(double x, double y, int octaves, uint32_t seed) {
    double sum = 0, amplitude = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * Noise2(x, y, seed + uint32_t(o) * 101U);
        total += amplitude;
        amplitude *= 0.5;
        x = x * 2.03 + 17.1;
        y = y * 2.03 + 5.3;
    }
    // Needs at least one octave, or this is 0/0; two octaves divide by 1.5.
    return sum / total;
}

} // namespace title
