/*
 * Draws the icon by sampling a picture that is defined by formulas on the unit square, with y
 * growing downwards. DrawIcon averages the samples of each pixel, and Sample paints its layers
 * from back to front, so a later layer covers an earlier one. Colours are doubles from 0 to 1 with
 * straight alpha until DrawIcon packs them.
 */
#include "icon.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

struct Colour {
    double r, g, b, a;
};

// Source-over blending: channels are weighted by their alpha, added, and divided by the combined
// alpha. White at alpha 0.35 over opaque black gives 0.35 in each channel and alpha 1. Two fully
// transparent colours return early, as the division would be by zero.
Colour Mix(Colour under, Colour over) {
    double a = over.a + under.a * (1 - over.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto channel = [&](double u, double o) {
        return (o * over.a + u * under.a * (1 - over.a)) / a;
    };
    return {channel(under.r, over.r), channel(under.g, over.g), channel(under.b, over.b), a};
}

Colour Rgb(uint32_t rgb, double alpha = 1) {
    return {double(rgb >> 16) / 255, double((rgb >> 8) & 255) / 255, double(rgb & 255) / 255,
            alpha};
}

double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

// Inside the rounded square that is the icon's shape.
bool InSquare(double x, double y) {
    constexpr double Radius = 0.2;
    // The distance beyond the inner square from 0.2 to 0.8. Both distances are positive only near
    // a corner, which rounds it: at (0.05, 0.05) each is 0.15, and 0.045 exceeds 0.04, so the
    // point is outside.
    double dx = std::max({Radius - x, x - (1 - Radius), 0.0});
    double dy = std::max({Radius - y, y - (1 - Radius), 0.0});
    return x >= 0 && x <= 1 && y >= 0 && y <= 1 && dx * dx + dy * dy <= Radius * Radius;
}

// The pine: three tiers narrowing upwards, and a short trunk.
bool InPine(double x, double y) {
    constexpr double Centre = 0.33;
    struct Tier {
        double top, bottom, halfWidth;
    };
    constexpr Tier Tiers[] = {{0.20, 0.46, 0.12}, {0.32, 0.62, 0.17}, {0.46, 0.80, 0.22}};
    // The half width grows from 0 at a tier's top to halfWidth at its bottom: halfway down the
    // first tier, at y = 0.33, it is 0.06.
    for (const Tier& tier : Tiers)
        if (y >= tier.top && y <= tier.bottom &&
            std::abs(x - Centre) <= tier.halfWidth * (y - tier.top) / (tier.bottom - tier.top))
            return true;
    // The trunk starts above the lowest tier's bottom at 0.80, so no gap can show between them.
    return y > 0.78 && y < 0.88 && std::abs(x - Centre) < 0.035;
}

// As y grows downwards, a smaller result is a higher hill: it climbs from 0.86 at x = 0.2 to about
// 0.745 at the right edge.
double HillTop(double x) {
    return 0.80 + 0.06 * std::cos((x - 0.2) * 3.4);
}

// One sample of the picture at (x, y) in the unit square.
Colour Sample(double x, double y) {
    if (!InSquare(x, y)) return {0, 0, 0, 0};
    Colour top = Rgb(0x0A0F2E), bottom = Rgb(0x32306E);
    Colour c{Lerp(top.r, bottom.r, y), Lerp(top.g, bottom.g, y), Lerp(top.b, bottom.b, y), 1};
    // The moon and its glow.
    const double moonX = 0.66, moonY = 0.33, moonR = 0.19;
    double d = std::hypot(x - moonX, y - moonY);
    // The glow has alpha 0.35 at the disc's edge and fades with distance, to about 0.13 at 0.11
    // beyond it.
    if (d > moonR) c = Mix(c, Rgb(0xB0B8FF, 0.35 * std::exp(-(d - moonR) * 9)));
    if (d <= moonR) {
        // Two faint seas keep the disc from looking flat.
        bool sea = std::hypot(x - 0.61, y - 0.28) < 0.06 || std::hypot(x - 0.72, y - 0.39) < 0.045;
        c = Rgb(sea ? 0xD8D0B0 : 0xF6F0D6);
    }
    // Snowflakes in the sky.
    constexpr double Flakes[][2] = {{0.14, 0.16}, {0.24, 0.10}, {0.47, 0.16}, {0.88, 0.62},
                                    {0.12, 0.52}, {0.56, 0.60}, {0.80, 0.70}, {0.45, 0.42}};
    for (const auto& flake : Flakes)
        if (std::hypot(x - flake[0], y - flake[1]) < 0.018) c = Rgb(0xFFFFFF);
    if (InPine(x, y)) c = Rgb(0x0F4034);
    // Painted after the pine so that the snow covers the foot of the trunk. The top 0.03 is a
    // brighter rim.
    if (y >= HillTop(x)) c = Rgb(y < HillTop(x) + 0.03 ? 0xFFFFFF : 0xD4DEF2);
    return c;
}

} // namespace

std::vector<uint32_t> DrawIcon(int size) {
    // Four by four samples per pixel, so edges are smooth at every size.
    constexpr int Samples = 4;
    std::vector<uint32_t> pixels(size_t(size) * size_t(size));
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx) {
                    Colour c = Sample((px + (sx + 0.5) / Samples) / size,
                                      (py + (sy + 0.5) / Samples) / size);
                    // Weighting by alpha keeps the black of transparent samples out of the colour.
                    // With 8 of 16 samples inside the shape, alpha becomes 128 while the colour
                    // stays that of the inside samples.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            auto level = [&](double premultiplied) {
                return uint32_t(std::lround(a > 0 ? premultiplied / a * 255 : 0));
            };
            uint32_t alpha = uint32_t(std::lround(a / (Samples * Samples) * 255));
            pixels[size_t(py) * size_t(size) + size_t(px)] =
                alpha << 24 | level(r) << 16 | level(g) << 8 | level(b);
        }
    return pixels;
}

} // namespace host
