// A small vector canvas for letter shapes: rectangles with rounded corners,
// polygons and thick lines are added or cut out at 8 x 8 samples per pixel,
// and the result is read back as a coverage per pixel.
#pragma once

#include <utility>
#include <vector>

namespace middle {

struct Point {
    double x, y;
};

class ShapeCanvas {
  public:
    // A canvas of width x height pixels. Shapes are given in design units
    // that map to pixels as pixel = origin + unit * scale.
    ShapeCanvas(int width, int height, double scale = 1.0, Point origin = {0, 0});

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Corner radii in the order top-left, top-right, bottom-right, bottom-left.
    void RoundRect(double x0, double y0, double x1, double y1, double tl, double tr, double br,
                   double bl, bool ink = true);
    void Rect(double x0, double y0, double x1, double y1, bool ink = true);
    void Polygon(const std::vector<Point>& points, bool ink = true);
    // A straight stroke of the given width with flat ends at both points.
    void Line(Point a, Point b, double width, bool ink = true);
    void Ellipse(double cx, double cy, double rx, double ry, bool ink = true);

    // Fraction of the samples of pixel (x, y) that are ink (0 outside).
    double Coverage(int x, int y) const;

  private:
    template <typename Inside>
    void Apply(double x0, double y0, double x1, double y1, bool ink, Inside inside);
    int width_, height_;
    double scale_;
    Point origin_;
    std::vector<bool> samples_;
};

} // namespace middle
