// The FROSTNIGHT logo: chrome-ice capitals with a bevel lit from the upper
// left, a specular line along the lit crest, a dark outline and drop
// shadow, snow lying on the letters' tops and icicles hanging below.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "title.h"

namespace title {

namespace {

constexpr int Super = 4; // supersampling of the letter shapes
constexpr int LetterLeft = 7, LetterTop = 9;
constexpr int LetterWidth = 246, CapHeight = 37;

struct Grid {
    int w, h;
    std::vector<double> v;
    double at(int x, int y) const {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return v[size_t(y) * size_t(w) + size_t(x)];
    }
    double& ref(int x, int y) { return v[size_t(y) * size_t(w) + size_t(x)]; }
};

// The font's N, squeezed to the logo's width, keeps only slits between its
// diagonal and its stems, so that beside the bevelled stems the diagonal
// reads as a thin line. It is drawn anew, a pixel wider each side (into the
// space to the T and the I): stems as wide as the I's, and a diagonal from
// the top of the left stem to the foot of the right one a little bolder
// than they are across its slant, between two clear triangles.
void RedrawN(Grid& f) {
    std::vector<std::pair<int, int>> letters; // first and last column of each letter
    for (int x = 0; x < f.w; ++x) {
        bool ink = false;
        for (int y = 0; y < f.h; ++y) ink |= f.at(x, y) > 0.5;
        if (!ink) continue;
        if (!letters.empty() && letters.back().second == x - 1)
            letters.back().second = x;
        else
            letters.emplace_back(x, x);
    }
    if (letters.size() != 10) throw std::runtime_error("logo: the word is not ten letters");
    const int left = letters[5].first - Super, right = letters[5].second + Super; // the N
    const int stem = letters[6].second - letters[6].first + 1;                    // the I
    const double run = stem * 9.0 / 7.0; // the diagonal's width along a row
    for (int y = 0; y < f.h; ++y) {
        double centre = left + stem / 2.0 + (right + 1 - left - stem) * (y + 0.5) / f.h;
        for (int x = left; x <= right; ++x) {
            bool ink = x < left + stem || x > right - stem || std::fabs(x + 0.5 - centre) < run / 2;
            f.ref(x, y) = ink ? 1.0 : 0.0;
        }
    }
}

// Squeezed, the font leaves a few gaps in the letters narrower than a
// pixel (one splits the top of the G), which the bevel would draw as a
// bright seam down the letter; they are filled.
void CloseSlits(Grid& f) {
    const int widest = Super + 1;
    for (int y = 0; y < f.h; ++y)
        for (int x = 1; x < f.w; ++x) {
            if (f.at(x, y) > 0.5 || f.at(x - 1, y) < 0.5) continue;
            int end = x;
            while (end < f.w && f.at(end, y) < 0.5) ++end;
            if (end < f.w && end - x <= widest)
                for (int k = x; k < end; ++k) f.ref(k, y) = 1.0;
        }
}

// The word's coverage stretched to exactly the letter box, supersampled.
Grid LetterShapes() {
    const std::string font = art::FindFont("BebasNeue-Bold.otf", "fonts-bebas-neue");
    art::Coverage line = art::RenderLine(font, 300, U"FROSTNIGHT", 10);
    // Crop to the ink (the caps' height, no descenders in this word).
    int top = line.height, bottom = 0;
    for (int y = 0; y < line.height; ++y)
        for (int x = 0; x < line.width; ++x)
            if (line.at(x, y) > 0) top = std::min(top, y), bottom = std::max(bottom, y);
    Grid f{LetterWidth * Super, CapHeight * Super, {}};
    f.v.assign(size_t(f.w) * size_t(f.h), 0);
    double sx = double(line.width) / f.w, sy = double(bottom + 1 - top) / f.h;
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            double gx = (x + 0.5) * sx - 0.5, gy = top + (y + 0.5) * sy - 0.5;
            int ix = int(std::floor(gx)), iy = int(std::floor(gy));
            double fx = gx - ix, fy = gy - iy;
            double a = line.at(ix, iy) * (1 - fx) + line.at(ix + 1, iy) * fx;
            double b = line.at(ix, iy + 1) * (1 - fx) + line.at(ix + 1, iy + 1) * fx;
            f.ref(x, y) = (a * (1 - fy) + b * fy) / 255.0 > 0.5 ? 1.0 : 0.0;
        }
    RedrawN(f);
    CloseSlits(f);
    return f;
}

// Distance from each inside pixel to the outside, in supersampled pixels
// (two-pass chamfer transform, 3-4 weights).
Grid InsideDistance(const Grid& shape) {
    Grid d{shape.w, shape.h, std::vector<double>(shape.v.size())};
    const double big = 1e9;
    for (int y = 0; y < d.h; ++y)
        for (int x = 0; x < d.w; ++x) d.ref(x, y) = shape.at(x, y) > 0.5 ? big : 0;
    auto relax = [&](int x, int y, int dx, int dy, double w) {
        int nx = x + dx, ny = y + dy;
        double n = nx < 0 || ny < 0 || nx >= d.w || ny >= d.h ? 0 : d.ref(nx, ny);
        d.ref(x, y) = std::min(d.ref(x, y), n + w);
    };
    for (int y = 0; y < d.h; ++y)
        for (int x = 0; x < d.w; ++x)
            if (d.ref(x, y) > 0) {
                relax(x, y, -1, 0, 3), relax(x, y, 0, -1, 3);
                relax(x, y, -1, -1, 4), relax(x, y, 1, -1, 4);
            }
    for (int y = d.h - 1; y >= 0; --y)
        for (int x = d.w - 1; x >= 0; --x)
            if (d.ref(x, y) > 0) {
                relax(x, y, 1, 0, 3), relax(x, y, 0, 1, 3);
                relax(x, y, 1, 1, 4), relax(x, y, -1, 1, 4);
            }
    for (double& v : d.v) v /= 3.0;
    return d;
}

// The face's chrome: the upper half mirrors a sky that brightens to a
// white horizon, the lower half starts dark under it and lightens again.
double Chrome(double t) {
    if (t < 0.52) return 0.5 + 0.5 * std::pow(t / 0.52, 1.6);
    return 0.12 + 0.5 * std::pow((t - 0.52) / 0.48, 1.1);
}

// The darkest a letter's edge may be.
constexpr int LogoRim = LogoFirst + 7;

int ChromeIndex(double b) {
    return LogoFirst + std::clamp(int(std::lround(b * 15)), 0, 15);
}

} // namespace

art::IndexedImage PaintLogo(const art::Palette& palette) {
    art::IndexedImage img(LogoWidth, LogoHeight, 0);
    img.palette = palette;
    const Grid shape = LetterShapes();
    const Grid dist = InsideDistance(shape);
    const double bevel = 2.6 * Super;

    // Letters: average the lit face over each pixel's supersamples.
    std::vector<double> cover(size_t(LetterWidth) * CapHeight), bright(cover.size());
    for (int py = 0; py < CapHeight; ++py)
        for (int px = 0; px < LetterWidth; ++px) {
            double c = 0, b = 0;
            for (int sy = 0; sy < Super; ++sy)
                for (int sx = 0; sx < Super; ++sx) {
                    int x = px * Super + sx, y = py * Super + sy;
                    double d = dist.at(x, y);
                    if (d <= 0) continue;
                    double t = (y + 0.5) / shape.h;
                    double v = Chrome(t);
                    if (d < bevel) {
                        // Outward direction of the edge: down the distance slope.
                        double gx = dist.at(x + 2, y) - dist.at(x - 2, y);
                        double gy = dist.at(x, y + 2) - dist.at(x, y - 2);
                        double len = std::hypot(gx, gy) + 1e-9;
                        double ox = -gx / len, oy = -gy / len;
                        double lit = (-ox * 0.7 - oy * 0.7); // towards the upper left
                        double depth = 1.0 - d / bevel;
                        v = v * (1 - depth * 0.6) + (0.5 + 0.5 * lit) * depth * 0.85;
                        // the specular line on the lit crest of the bevel
                        if (lit > 0.3 && d > bevel * 0.55 && d < bevel * 0.85) v = 1.0;
                    }
                    c += 1, b += v;
                }
            size_t i = size_t(py) * LetterWidth + size_t(px);
            cover[i] = c / (Super * Super);
            bright[i] = c > 0 ? b / c : 0;
        }
    auto inside = [&](int px, int py) {
        return px >= 0 && py >= 0 && px < LetterWidth && py < CapHeight &&
               cover[size_t(py) * LetterWidth + size_t(px)] >= 0.5;
    };
    auto touched = [&](int px, int py) {
        return px >= 0 && py >= 0 && px < LetterWidth && py < CapHeight &&
               cover[size_t(py) * LetterWidth + size_t(px)] > 0;
    };
    // Drop shadow, then the outline, then the letters.
    for (int py = -2; py < CapHeight + 3; ++py)
        for (int px = -2; px < LetterWidth + 3; ++px) {
            int x = LetterLeft + px, y = LetterTop + py;
            if (x < 0 || y < 1 || x >= LogoWidth || y >= LogoHeight - 1) continue;
            bool outline = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) outline |= touched(px + dx, py + dy);
            bool shadow =
                touched(px - 3, py - 3) || touched(px - 2, py - 3) || touched(px - 3, py - 2);
            if (touched(px, py)) {
                size_t i = size_t(py) * LetterWidth + size_t(px);
                double b = bright[i] * (0.25 + 0.75 * cover[i]);
                img.at(x, y) = uint8_t(cover[i] < 0.3 ? LogoOutline : ChromeIndex(b));
            } else if (outline) {
                img.at(x, y) = LogoOutline;
            } else if (shadow) {
                img.at(x, y) = LogoShadow;
            }
        }

    // A rim of reflected light: the face's outermost pixels are never darker
    // than a middle blue, so that the dark lower halves keep their outline
    // against the night sky and the N's diagonal its width against the
    // shadows in its counters.
    const art::IndexedImage faces = img;
    auto face = [&](int x, int y) {
        int v = x < 0 || y < 0 || x >= LogoWidth || y >= LogoHeight ? 0 : faces.at(x, y);
        return v >= LogoFirst && v < LogoFirst + 16;
    };
    for (int y = 0; y < LogoHeight; ++y)
        for (int x = 0; x < LogoWidth; ++x)
            if (face(x, y) &&
                !(face(x - 1, y) && face(x + 1, y) && face(x, y - 1) && face(x, y + 1)))
                img.at(x, y) = uint8_t(std::max<int>(img.at(x, y), LogoRim));

    // Snow lying on the flat tops: a soft lumpy layer, white in the sun and
    // blue where it turns away, hanging a little over the edges.
    for (int px = -2; px < LetterWidth + 2; ++px) {
        for (int py = 0; py < CapHeight; ++py) {
            // A top edge with another beside it one or two columns off;
            // one column, so that the snow has no gap where a curve tops out.
            auto topEdge = [&](int x) { return inside(x, py) && !inside(x, py - 1); };
            bool flatTop = topEdge(px) && (topEdge(px - 1) || topEdge(px + 1) || topEdge(px - 2) ||
                                           topEdge(px + 2));
            if (!flatTop) continue;
            double lump = 1.2 + 1.3 * (0.5 + 0.5 * Noise1(px / 3.1, 71));
            double depth = 1.5 + 2.0 * (0.5 + 0.5 * Noise1(px / 2.3, 72));
            for (int y = int(py - lump); y <= int(py + depth); ++y) {
                int x = LetterLeft + px, sy = LetterTop + y;
                if (x < 0 || x >= LogoWidth || sy < 1) continue;
                double t = (y - (py - lump)) / (lump + depth);
                int shade =
                    std::clamp(int((1 - t) * LogoSnowCount * 1.1 + 0.3), 0, LogoSnowCount - 1);
                img.at(x, sy) = uint8_t(LogoSnowFirst + shade);
            }
            break;
        }
    }

    // Icicles under the flat bottoms, tapering to a glinting tip. They hang
    // only in the open: not from a bar with more of the letter under it
    // (the G's spur over its bowl) or between two stems close by (the H's
    // bar, the R's bowl).
    // Over the script lettering, which is revealed under the logo, they
    // stay short so that their tips end a few rows above its tallest
    // letters.
    auto hangsFree = [&](int px, int py) {
        for (int y = py + 1; y < CapHeight; ++y)
            if (inside(px, y)) return false;
        bool leftStem = false, rightStem = false;
        for (int d = 1; d <= 7; ++d)
            leftStem |= inside(px - d, py + 1), rightStem |= inside(px + d, py + 1);
        return !(leftStem && rightStem);
    };
    const int letteringFirst = LetteringLeft - LogoLeft - LetterLeft;
    const int shortest = LetteringInkTop - 4 - (LogoTopRow + LetterTop + CapHeight);
    for (int px = 0; px < LetterWidth; ++px) {
        if (Hash01(px, 0, 73) < 0.55) continue;
        for (int py = CapHeight - 1; py > CapHeight / 2; --py) {
            bool flatBottom = inside(px, py) && !inside(px, py + 1) && inside(px + 1, py) &&
                              !inside(px + 1, py + 1) && inside(px - 1, py);
            if (!flatBottom) continue;
            if (!hangsFree(px, py)) break;
            int longest = px + 1 >= letteringFirst ? shortest : 15;
            int length = 3 + int(Hash01(px, 1, 73) * Hash01(px, 2, 73) * (longest - 2));
            for (int k = 1; k <= length; ++k) {
                int y = LetterTop + py + 1 + k, x = LetterLeft + px;
                if (y >= LogoHeight - 1) break;
                bool wide = k < length * 0.45;
                img.at(x, y) = uint8_t(k == length ? IcicleFirst + 3 : IcicleFirst + 2);
                if (wide && x + 1 < LogoWidth) img.at(x + 1, y) = uint8_t(IcicleFirst);
                if (wide && x > 0 && img.at(x - 1, y) == 0) img.at(x - 1, y) = LogoOutline;
            }
            px += 2;
            break;
        }
    }
    return img;
}

} // namespace title
