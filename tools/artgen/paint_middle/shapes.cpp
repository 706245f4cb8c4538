/*
 * Rasterises shapes by testing sample centres. The shape methods end up handing a bounding box and
 * an inside test, both in design units, to Apply, which writes ink or blank into one shared grid
 * of bits. Later shapes overwrite earlier ones, so a hole must be cut after the body it goes
 * through. Coverage turns the bits of one pixel into a fraction and can be read at any point
 * between shapes.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace middle {

namespace {

constexpr int Samples = 8; // per pixel and axis

// Even-odd rule: each edge crossed to the right of the point flips the result. Comparing with > on
// both ends counts a shared vertex once and skips horizontal edges, so the division never meets a
// zero height.
bool InsidePolygon(const std::vector<Point>& p, double x, double y) {
    bool inside = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        if ((p[i].y > y) != (p[j].y > y) &&
            x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            inside = !inside;
    }
    return inside;
}

} // namespace

ShapeCanvas::ShapeCanvas(int width, int height, double scale, Point origin)
    : width_(width), height_(height), scale_(scale), origin_(origin),
      samples_(size_t(width) * Samples * size_t(height) * Samples, false) {}

// Visits every sample whose centre lies in the design-unit box and sets or
// clears it where `inside` holds.
template <typename Inside>
void ShapeCanvas::Apply(double x0, double y0, double x1, double y1, bool ink, Inside inside) {
    const int sw = width_ * Samples, sh = height_ * Samples;
    auto sampleX = [&](double u) { return (origin_.x + u * scale_) * Samples; };
    auto sampleY = [&](double u) { return (origin_.y + u * scale_) * Samples; };
    // Rounding outwards may take in extra samples, which `inside` then rejects. Clamping to the
    // grid lets shapes hang over the canvas edge. The scale must be positive, or the bounds would
    // swap.
    int sx0 = std::max(0, int(std::floor(sampleX(x0))));
    int sx1 = std::min(sw, int(std::ceil(sampleX(x1))) + 1);
    int sy0 = std::max(0, int(std::floor(sampleY(y0))));
    int sy1 = std::min(sh, int(std::ceil(sampleY(y1))) + 1);
    for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx) {
            // At scale 1 and origin 0, sample 12 is tested at 12.5 / 8 = 1.5625.
            double ux = ((sx + 0.5) / Samples - origin_.x) / scale_;
            double uy = ((sy + 0.5) / Samples - origin_.y) / scale_;
            if (inside(ux, uy)) samples_[size_t(sy) * size_t(sw) + size_t(sx)] = ink;
        }
}

void ShapeCanvas::RoundRect(double x0, double y0, double x1, double y1, double tl, double tr,
                            double br, double bl, bool ink) {
    Apply(x0, y0, x1, y1, ink, [&](double x, double y) {
        // Right and bottom edges are excluded, so rectangles that touch share no samples.
        if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
        // Only points beyond the arc's centre on both axes can be cut off; a radius of 0 leaves
        // the corner square.
        auto outsideCorner = [&](double cx, double cy, double r, bool left, bool top) {
            if (r <= 0) return false;
            bool inCorner = (left ? x < cx : x > cx) && (top ? y < cy : y > cy);
            return inCorner && std::hypot(x - cx, y - cy) > r;
        };
        return !(outsideCorner(x0 + tl, y0 + tl, tl, true, true) ||
                 outsideCorner(x1 - tr, y0 + tr, tr, false, true) ||
                 outsideCorner(x1 - br, y1 - br, br, false, false) ||
                 outsideCorner(x0 + bl, y1 - bl, bl, true, false));
    });
}

void ShapeCanvas::Rect(double x0, double y0, double x1, double y1, bool ink) {
    RoundRect(x0, y0, x1, y1, 0, 0, 0, 0, ink);
}

void ShapeCanvas::Polygon(const std::vector<Point>& points, bool ink) {
    // Needs at least one point to start the bounds from.
    double x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    Apply(x0, y0, x1, y1, ink, [&](double x, double y) { return InsidePolygon(points, x, y); });
}

void ShapeCanvas::Line(Point a, Point b, double width, bool ink) {
    double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    // The normal is half the width long, giving two corners on either side of each end. The points
    // must differ, since len divides.
    double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    Polygon(
        {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}},
        ink);
}

void ShapeCanvas::Ellipse(double cx, double cy, double rx, double ry, bool ink) {
    Apply(cx - rx, cy - ry, cx + rx, cy + ry, ink, [&](double x, double y) {
        double u = (x - cx) / rx, v = (y - cy) / ry;
        return u * u + v * v <= 1.0;
    });
}

double ShapeCanvas::Coverage(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0.0;
    int count = 0;
    const size_t sw = size_t(width_) * Samples;
    for (int sy = 0; sy < Samples; ++sy)
        for (int sx = 0; sx < Samples; ++sx)
            count += samples_[(size_t(y) * Samples + size_t(sy)) * sw + size_t(x) * Samples +
                              size_t(sx)];
    // 32 inked samples of 64 give 0.5.
    return count / double(Samples * Samples);
}

} // namespace middle
