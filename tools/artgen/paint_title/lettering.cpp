// The greeting under the logo: two lines of script in polished gold with a
// dark rim. The lines are rendered large and averaged down, a little taller
// than the font draws them so that they fill the image's rows. Each stroke
// is lit as a bevel from above and a little to the left (a pale edge where
// it faces the light, a deeper one where it turns away) over a polished
// gold with a dark horizon through the small letters. The hand-placed
// glints of assets/title/lettering-glints.txt go on last.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "title.h"

namespace title {

namespace {

constexpr int Supersample = 4;  // rendered this many times larger, then averaged
constexpr double Stretch = 1.2; // the letters drawn this much taller than the font's own
constexpr double InkLevel = 0.45;
constexpr int FaceFirst = LetteringFirst + 1, FaceCount = 6; // 73..78 above the rim
// Towards the light, upper left and mostly from above (y grows downward).
constexpr double LightX = -0.35, LightY = -0.94;

struct Line {
    std::u32string text;
    int size;
    int top; // first image row of the line's ink
};

// A coverage field at the image's scale (0 to 1), with each pixel's height
// within its line (0 at the line's top row, 1 at its bottom row).
struct InkField {
    std::vector<double> cover, depth;
    double at(int x, int y) const {
        return x < 0 || y < 0 || x >= LetteringWidth || y >= LetteringHeight
                   ? 0.0
                   : cover[size_t(y) * LetteringWidth + size_t(x)];
    }
    bool ink(int x, int y) const { return at(x, y) >= InkLevel; }
};

// The line at `Supersample` times the size, averaged down to image pixels:
// `Supersample` columns and `Supersample / Stretch` rows to a pixel.
art::Coverage Shrink(const art::Coverage& big) {
    int inkTop = big.height, inkBottom = -1;
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
            if (big.at(x, y) > 0) inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
    art::Coverage small;
    small.width = (big.width + Supersample - 1) / Supersample;
    small.height = int(std::ceil((inkBottom - inkTop + 1) * Stretch / Supersample));
    std::vector<double> sum(size_t(small.width) * size_t(small.height), 0.0), count(sum.size(), 0);
    for (int y = inkTop; y <= inkBottom; ++y) {
        int row = std::min(small.height - 1, int((y - inkTop + 0.5) * Stretch / Supersample));
        for (int x = 0; x < small.width * Supersample; ++x) {
            size_t i = size_t(row) * size_t(small.width) + size_t(x / Supersample);
            sum[i] += big.at(x, y), count[i] += 1;
        }
    }
    small.alpha.resize(sum.size());
    for (size_t i = 0; i < sum.size(); ++i)
        small.alpha[i] = uint8_t(std::lround(count[i] > 0 ? sum[i] / count[i] : 0.0));
    return small;
}

// The largest size up to the line's own whose shrunk line fits between the rims.
art::Coverage FitLine(const std::string& font, const Line& line) {
    for (int size = line.size;; --size) {
        art::Coverage c = Shrink(art::RenderLine(font, size * Supersample, line.text, 0));
        if (c.width <= LetteringWidth - 4) return c;
    }
}

InkField RenderLines(const std::string& font) {
    const Line lines[] = {{U"Merry Christmas", 30, 2}, {U"& a Happy New Year", 30, 32}};
    InkField f;
    f.cover.assign(size_t(LetteringWidth) * LetteringHeight, 0.0);
    f.depth.assign(f.cover.size(), 0.0);
    for (const Line& line : lines) {
        art::Coverage c = FitLine(font, line);
        int left = (LetteringWidth - c.width) / 2;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                int ix = left + x, iy = line.top + y;
                if (ix < 1 || iy < 1 || ix >= LetteringWidth - 1 || iy >= LetteringHeight - 1)
                    continue;
                size_t i = size_t(iy) * LetteringWidth + size_t(ix);
                f.cover[i] = std::max(f.cover[i], c.at(x, y) / 255.0);
                f.depth[i] = double(y) / (c.height - 1);
            }
    }
    return f;
}

// How far the stroke's outline at (x, y) faces the light, -1 to 1, from the
// slope of the coverage smoothed over 3 x 3 pixels; 0 inside a broad face.
double Facing(const InkField& f, int x, int y) {
    auto smooth = [&](int cx, int cy) {
        double s = 0.0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                s += f.at(cx + dx, cy + dy) * (dx == 0 ? 2 : 1) * (dy == 0 ? 2 : 1);
        return s / 16.0;
    };
    double outX = smooth(x - 1, y) - smooth(x + 1, y), outY = smooth(x, y - 1) - smooth(x, y + 1);
    double length = std::hypot(outX, outY);
    return length < 0.05 ? 0.0 : (outX * LightX + outY * LightY) / length;
}

// 1 on the stroke's outermost ink pixels, 2 on the next ring, 3 beyond.
int Ring(const InkField& f, int x, int y) {
    for (int ring = 1; ring <= 2; ++ring)
        for (int dy = -ring; dy <= ring; ++dy)
            for (int dx = -ring; dx <= ring; ++dx)
                if (std::abs(dx) + std::abs(dy) <= ring && !f.ink(x + dx, y + dy)) return ring;
    return 3;
}

// Polished gold down a line, a mirror like the logo's chrome: bright at the
// top, a dark horizon through the middle of the small letters, then the
// warm ground's reflection, brightest a little above the foot.
double Gold(double t) {
    if (t < 0.42) return 1.0 - 0.6 * t;
    if (t < 0.52) return 0.42;
    return 0.62 + 0.2 * std::sin((t - 0.52) / 0.48 * std::numbers::pi) - 0.1 * t;
}

uint8_t FaceShade(const InkField& f, int x, int y) {
    const double edge[] = {0.0, 1.0, 0.5, 0.0};
    double facing = Facing(f, x, y), bevel = 0.0;
    if (facing > 0.45) bevel = 0.4;   // the lit edge: a pale line along the top
    if (facing < -0.45) bevel = -0.2; // the edge turned away: a step deeper
    double light =
        Gold(f.depth[size_t(y) * LetteringWidth + size_t(x)]) + bevel * edge[Ring(f, x, y)];
    // A half-covered pixel on the shadowed side is a step deeper, easing
    // the outline into the rim.
    if (f.at(x, y) < 0.62 && facing < 0.2) light -= 0.12;
    int level = std::clamp(int(std::lround(light * (FaceCount - 1))), 0, FaceCount - 1);
    return uint8_t(FaceFirst + level);
}

// The rim: every pixel next to the ink, and a pixel deeper below and to the
// right, the shadow side.
bool Rim(const InkField& f, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (f.ink(x + dx, y + dy)) return true;
    return f.ink(x - 1, y - 2) || f.at(x, y) > 0.15;
}

std::runtime_error MapError(const std::string& path, int line, const std::string& what) {
    return std::runtime_error(path + ":" + std::to_string(line) + ": " + what);
}

// The glints map: a shape of rows of "." (leave the pixel), "+" (pale gold)
// and "*" (white), an odd number each way so that it has a middle, then
// "at X Y" lines that put the shape's middle on image pixel (X, Y).
struct Glints {
    std::vector<std::string> shape;
    std::vector<std::pair<int, int>> places;
};

Glints ReadGlints(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    Glints g;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (line.empty() || line.rfind("# ", 0) == 0) continue; // blank or a comment
        int x, y;
        char tail;
        if (line.rfind("at ", 0) == 0) {
            if (std::sscanf(line.c_str(), "at %d %d %c", &x, &y, &tail) != 2)
                throw MapError(path, lineNumber, "expected: at X Y");
            if (g.shape.size() % 2 == 0) throw MapError(path, lineNumber, "no shape of odd height");
            g.places.emplace_back(x, y);
        } else if (line.find_first_not_of(".+*") != std::string::npos || line.size() % 2 == 0 ||
                   (!g.shape.empty() && line.size() != g.shape[0].size()) || !g.places.empty()) {
            throw MapError(path, lineNumber, "a shape row is an odd number of '.', '+' and '*'");
        } else {
            g.shape.push_back(line);
        }
    }
    return g;
}

void ApplyGlints(art::IndexedImage& img, const std::string& path) {
    const Glints g = ReadGlints(path);
    for (auto [cx, cy] : g.places) {
        int h = int(g.shape.size()), w = int(g.shape[0].size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                char c = g.shape[size_t(y)][size_t(x)];
                int ix = cx - w / 2 + x, iy = cy - h / 2 + y;
                if (c == '.') continue;
                if (ix < 0 || iy < 0 || ix >= LetteringWidth || iy >= LetteringHeight)
                    throw std::runtime_error(path + ": a glint reaches outside the image");
                img.at(ix, iy) = uint8_t(c == '*' ? FaceFirst + FaceCount - 1 : FaceFirst + 4);
            }
    }
}

} // namespace

art::IndexedImage PaintLettering(const art::Palette& palette, const std::string& glintsPath) {
    art::IndexedImage img(LetteringWidth, LetteringHeight, 0);
    img.palette = palette;
    const InkField f = RenderLines(art::FindFont("lobster.otf", "fonts-lobster"));
    for (int y = 0; y < LetteringHeight; ++y)
        for (int x = 0; x < LetteringWidth; ++x) {
            if (f.ink(x, y))
                img.at(x, y) = FaceShade(f, x, y);
            else if (Rim(f, x, y))
                img.at(x, y) = LetteringFirst;
        }
    ApplyGlints(img, glintsPath);
    return img;
}

} // namespace title
