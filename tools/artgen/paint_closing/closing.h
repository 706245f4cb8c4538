// Painting helpers of the closing scenes' art: soft shapes given by signed
// distance functions and a small layered painter that shades them like
// rounded objects under one light, in palette ramps.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "artlib.h"

namespace closing {

struct Vec {
    float x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec operator*(Vec a, float s) {
    return {a.x * s, a.y * s};
}
inline float Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
inline float Length(Vec a) {
    return std::sqrt(Dot(a, a));
}

// A shape as a signed distance in pixels: negative inside, positive outside.
using Sdf = std::function<float(Vec)>;

Sdf Ellipse(Vec centre, float rx, float ry);
// A stroke from a to b whose radius goes from ra to rb.
Sdf Capsule(Vec a, Vec b, float ra, float rb);
// A closed polygon (any winding, may be concave).
Sdf Polygon(std::vector<Vec> points);
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf from, Sdf cut);
Sdf Intersect(Sdf a, Sdf b);

// The kit's ordered-dither threshold in the painter's float arithmetic
// (exact: every threshold is a multiple of 1/32).
inline float Bayer(int x, int y) {
    return float(art::Bayer4(x, y));
}

// One material of the painter: a ramp of palette entries, filled in with
// the kit's Spread.
using art::Ramp;
using art::Spread;

// A shaded object: shape, ramp, how rounded it looks (the depth in pixels
// over which its surface turns from the edge to face the viewer) and an
// optional extra term added to the shade (texture, painted-in shadows).
struct Layer {
    Sdf shape;
    Ramp ramp;
    float roundness = 6;
    float bias = 0;
    std::function<float(Vec)> extra;
    Sdf form; // the shape that gives the surface its roundness, when not `shape`
};

// Paints the layers in order (later ones on top) into `image` with the
// layers' coordinates shifted by `offset`. Edges against empty pixels (0)
// fade through the ramp's darker shades; edges between layers get a thin
// dark seam, as a pixel artist draws them.
// `dither` is the strength of the ordered dither between ramp steps.
void PaintLayers(art::IndexedImage& image, const std::vector<Layer>& layers, Vec offset = {},
                 float dither = 0.7f);

// The light of the closing scenes: from the upper left, in front.
float Lighting(float nx, float ny, float nz);

// The pieces of the closing art; each writes its files below `assets`.
void PaintEqualizer(const std::string& assets, const std::string& previews);
art::Palette CreditsPalette();
void PaintCreditsImages(const std::string& assets, const std::string& previews);
void PaintCreditsFont(const std::string& assets, const std::string& previews);

} // namespace closing
