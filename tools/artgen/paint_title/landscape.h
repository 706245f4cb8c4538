// The pieces that the valley's painters share: the picture with what lies
// at each of its pixels, ordered dither along a ramp, and the mountains'
// skyline and the snowfield's far edge, which everything in front stands on.
#pragma once

#include <cmath>
#include <vector>

#include "title.h"

namespace title {

// What lies at a pixel of the valley, so that a painter that comes later
// knows what it may paint over (a shadow falls only on the snowfield).
enum class Layer : uint8_t { Sky, Mountain, Forest, Field, Thing };

struct Canvas {
    art::IndexedImage img;
    std::vector<Layer> layers;
    std::vector<double> shades; // the snowfield's shade (0..1 along Snow) where it lies

    explicit Canvas(const art::Palette& palette)
        : img(Width, Height, 0), layers(size_t(Width) * Height, Layer::Sky),
          shades(layers.size(), 0.0) {
        img.palette = palette;
    }
    static bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < Width && y < Height; }
    Layer layer(int x, int y) const {
        return Inside(x, y) ? layers[size_t(y) * Width + size_t(x)] : Layer::Sky;
    }
    bool is(int x, int y, Layer l) const { return Inside(x, y) && layer(x, y) == l; }
    void put(int x, int y, int colour, Layer l) {
        if (!Inside(x, y)) return;
        img.at(x, y) = uint8_t(colour);
        layers[size_t(y) * Width + size_t(x)] = l;
    }
};

// The entry for a shade t (0..1) along a ramp, ordered-dithered between the
// two nearest entries in the middle of each step (a shade near an entry
// takes that entry), so that a smooth shade shows as a smooth gradient
// without spending the picture's code on dither where it hardly shows.
int Dithered(const Ramp& ramp, double t, int x, int y);

inline double Clamp01(double v) {
    return std::fmin(1.0, std::fmax(0.0, v));
}
inline double SmoothStep(double a, double b, double v) {
    double t = Clamp01((v - a) / (b - a));
    return t * t * (3 - 2 * t);
}

// The mountains from the far ranges to the near flanks, painted from the
// skyline down to the snowfield's far edge; returns the skyline, the first
// row below the sky in each column.
std::vector<double> PaintMountains(Canvas& canvas);

// The snowfield's far edge, the row where the valley floor begins.
double FloorRow(int x);

// The snowfield from its far edge to the bottom of the picture: open snow
// and drifts lit from the upper left, with their blue shadows.
void PaintSnowfield(Canvas& canvas);

// Darkens the snowfield at a pixel by `amount` of its ramp (a shadow or a
// footprint); other pixels are left alone.
void DarkenField(Canvas& canvas, int x, int y, double amount);

} // namespace title
