// The valley: the day sky, the mountains (mountains.cpp), the snowfield
// with its drifts (snowfield.cpp), a forest edge and a cabin, a fence, and
// in front a big fir on the left and boulders on the right, each lit from
// the upper left and throwing its blue shadow on the snow.
#include <algorithm>
#include <cmath>
#include <utility>

#include "landscape.h"

namespace title {

namespace {

// An ordered threshold along a row, 0..1: the pixels of each eight take
// their turns spread evenly (in bit-reversed order), so that a row mixes
// in exactly the share it asks for; the pattern moves two pixels a row, so
// that the dots of neighbouring rows interleave.
double RowThreshold(int x, int y) {
    static constexpr int turn[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return (turn[(x + 2 * y) & 7] + 0.5) / 8.0;
}

// One entry per band, top to bottom. Across each edge between two bands
// the rows on either side mix in the other band's entry by ordered dither,
// half of their pixels on the edge and fewer a little off it, so that the
// gradient runs on smoothly (most of all at dusk, when neighbouring bands
// lie further apart) for what the picture's budget allows: each pixel of
// the sky's entries costs a byte of its code.
void PaintSky(Canvas& canvas, const std::vector<double>& skyline) {
    constexpr double Mixed = 0.25; // how far from an edge, in bands, the rows mix
    for (int y = 0; y <= SkyLastRow; ++y) {
        double t = (y + 0.5) * SkyCount / (SkyLastRow + 1) - 0.5; // 0 at band 0's middle
        int band = std::clamp(int(std::floor(t + 0.5)), 0, SkyCount - 1);
        double off = t - band, toEdge = 0.5 - std::fabs(off);
        int other = std::clamp(off > 0 ? band + 1 : band - 1, 0, SkyCount - 1);
        double share = toEdge < Mixed ? 0.5 * (Mixed - toEdge) / Mixed : 0.0;
        for (int x = 0; x < Width; ++x) {
            if (y >= skyline[size_t(x)]) continue;
            canvas.put(x, y, SkyFirst + (RowThreshold(x, y) < share ? other : band), Layer::Sky);
        }
    }
}

// The forest along the far edge of the snowfield: small firs, each a
// triangle lit from the left with a snowy tip, standing only where the
// mountains are behind them so that the sky keeps its outline.
void PaintForest(Canvas& canvas, const std::vector<double>& skyline) {
    for (int cx = 1; cx < Width; cx += 2 + int(Hash01(cx, 0, 51) * 3)) {
        if (Hash01(cx, 1, 51) < 0.25) continue;
        double ground = FloorRow(cx) + 1 + Hash01(cx, 3, 51) * 3;
        int h = 3 + int(Hash01(cx, 2, 51) * 6 * (0.6 + 0.4 * std::fabs(cx - 156) / 160));
        for (int y = int(ground) - h; y <= int(ground); ++y) {
            double half = (y - (ground - h)) * 0.42;
            for (int x = int(cx - half); x <= int(cx + half); ++x) {
                if (x < 0 || x >= Width || y <= skyline[size_t(std::clamp(x, 0, Width - 1))] + 1)
                    continue;
                double side = half > 0 ? (x - cx) / (half + 0.5) : 0;
                bool tip = y < ground - h + 2 || Hash01(x, y, 52) < 0.12;
                canvas.put(x, y,
                           tip ? MidSnow.at(0.75 - side * 0.3)
                               : Forest.at(0.55 - side * 0.45 - (ground - y) * 0.02),
                           Layer::Forest);
            }
        }
    }
}

// A log cabin on the snowfield below the moon, with two windows lit by a
// lamp inside. The lamp's entries are never dimmed, so the windows glow
// brighter against the landscape as the dusk darkens it.
void PaintCabin(Canvas& canvas) {
    const int left = 106, right = 128, ground = 141, eaves = 133, ridge = 125;
    // Its shadow on the snow to the right.
    for (int y = eaves + 2; y <= ground + 1; ++y)
        for (int x = right + 1; x <= right + 2 + (y - eaves) / 2; ++x)
            DarkenField(canvas, x, y, 0.3);
    for (int y = ridge - 4; y <= ground; ++y)
        for (int x = left - 3; x <= right + 3; ++x) {
            int colour = -1;
            double mid = (left + right) / 2.0;
            if (x >= 122 && x <= 124 && y >= ridge - 4 && y < ridge + 4)
                colour = y == ridge - 4 ? Snow.at(0.95) : Wood.at(x == 122 ? 0.3 : 0.05);
            else if (y >= ridge && y <= eaves && std::fabs(x - mid) <= 3 + (y - ridge) * 1.6)
                colour = Snow.at(y == eaves ? 0.45 : 0.92 - (x - mid) * 0.03 - (y - ridge) * 0.03);
            else if (y > eaves && y <= ground && x >= left && x <= right) {
                bool window =
                    (y == 135 || y == 136) && ((x >= 109 && x <= 111) || (x >= 123 && x <= 125));
                bool door = x >= 116 && x <= 118 && y >= 135;
                if (window) // lamp light, a shade deeper at the frame's sides
                    colour = x == 109 || x == 111 || x == 123 || x == 125 ? LampEdge : LampMiddle;
                else if (door)
                    colour = Wood.at(0.05);
                else
                    colour = Wood.at((y % 2 ? 0.62 : 0.45) - (x - left) * 0.012);
            }
            if (colour >= 0) canvas.put(x, y, colour, Layer::Thing);
        }
}

// A split-rail fence from the cabin's corner down across the field until
// it passes behind the fir: posts at even steps on the ground, so they
// grow and part as they come nearer, each lit on its left, capped with
// snow and half buried in a heap of it, with a snow-laden rail between
// them and a blue shadow to their right.
void PaintFence(Canvas& canvas) {
    const double horizon = 112.0;
    auto postAt = [&](int i, double& x, double& ground, double& height, int& width) {
        double z = 0.96 - 0.075 * i; // distance, shrinking towards the viewer
        ground = horizon + 30.0 / z;
        x = 103 - (ground - 141) * 0.85;
        height = 4.0 / z;
        width = std::max(1, int(std::lround(1.0 / z)));
    };
    auto put = [&](int x, int y, int colour) { canvas.put(x, y, colour, Layer::Thing); };
    for (int i = 0; i < 8; ++i) {
        double x, ground, height;
        int width;
        postAt(i, x, ground, height, width);
        int left = int(std::lround(x)), top = int(std::lround(ground - height));
        // Its shadow on the snow, then the post, then its cap and its heap.
        for (int k = 1; k <= int(height * 0.6); ++k)
            DarkenField(canvas, left + width + k / 2, int(ground) - 1 + k % 2, 0.3);
        for (int y = top; y <= int(ground); ++y)
            for (int c = 0; c < width; ++c)
                put(left + c, y, Wood.at(c == 0 ? 0.6 : c + 1 == width ? 0.05 : 0.3));
        for (int c = 0; c < width; ++c) put(left + c, top, Snow.at(c == 0 ? 0.9 : 0.7));
        if (width > 1) put(left - 1, top + 1, Snow.at(0.5)); // the cap hangs over
        for (int c = -1; c <= width; ++c)
            put(left + c, int(ground), Snow.at(c < width / 2 + 1 ? 0.8 : 0.55));
        if (i == 0) continue;
        // The rail back to the farther post, a third of the way down.
        double px, pground, pheight;
        int pwidth;
        postAt(i - 1, px, pground, pheight, pwidth);
        double y0 = pground - pheight * 0.62, y1 = ground - height * 0.62;
        for (int cx = left + width; cx < int(std::lround(px)); ++cx) {
            double t = (cx - px) / (x - px);
            int y = int(std::lround(y0 + (y1 - y0) * t));
            put(cx, y - 1, Snow.at(0.85));
            put(cx, y, Wood.at(0.25));
            if (width > 2) put(cx, y + 1, Wood.at(0.05));
        }
    }
}

// Footprints from the cabin door down across the field, pairs of small
// shadowed dents that grow and part as they come nearer.
void PaintTrail(Canvas& canvas) {
    double x = 117, y = 143;
    for (int step = 0; y < Height - 1; ++step) {
        double scale = (y - 112) / 30.0; // perspective: nearer prints are bigger
        int side = step % 2 ? 1 : -1;
        int px = int(std::lround(x + side * 0.9 * scale)), py = int(y);
        int length = std::max(1, int(std::lround(scale * 1.1)));
        for (int k = 0; k < length; ++k) DarkenField(canvas, px + k, py, 0.28);
        y += 1.2 * scale;
        x += (0.9 + 0.6 * std::sin(y / 14.0)) * scale;
    }
}

// Glints where the low sun catches the lit snow of the drifts. Where the
// flakes fall (down to row 186) a glint is the snow's palest, warm entry, a
// shade under the flakes' white, so that a flake passing over it still
// shows; in front, below the falling snow, glints are white and some have
// a faint cross of light.
void PaintSparkles(Canvas& canvas) {
    const int lowestFlakeRow = 186;
    for (int y = 140; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            if (!canvas.is(x, y, Layer::Field) || Hash01(x, y, 57) > 0.03) continue;
            if (canvas.shades[size_t(y) * Width + size_t(x)] < 0.66) continue;
            if (y <= lowestFlakeRow) {
                canvas.img.at(x, y) = uint8_t(Snow.first + Snow.count - 1);
                continue;
            }
            canvas.img.at(x, y) = Sparkle;
            if (Hash01(x, y, 58) < 0.5)
                for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
                    if (canvas.is(x + dx, y + dy, Layer::Field) && y + dy > lowestFlakeRow)
                        canvas.img.at(x + dx, y + dy) = uint8_t(Snow.first + Snow.count - 1);
        }
}

// Boulders in the snow at the front right: round stones under caps of
// snow, lit from the upper left, with a dark outline where they meet the
// snow and a blue shadow to their right.
void PaintBoulders(Canvas& canvas) {
    struct Boulder {
        double x, y, rx, ry; // centre, half width and half height
    };
    const Boulder boulders[] = {
        {262, 188, 12, 9}, {281, 192, 8, 7}, {246, 195, 6, 5}, {300, 189, 5, 4.5}};
    for (const Boulder& b : boulders) {
        // The shadow on the snow first, then the stone over it.
        for (int y = int(b.y); y < Height; ++y)
            for (int x = int(b.x); x < int(b.x + b.rx * 2.2) && x < Width; ++x) {
                double u = (x - b.x - b.rx * 0.5) / (b.rx * 1.6), v = (y - b.y - b.ry * 0.6) / b.ry;
                if (u * u + v * v < 1.0) DarkenField(canvas, x, y, 0.3);
            }
        auto inside = [&](int x, int y) {
            double u = (x + 0.5 - b.x) / b.rx, v = (y + 0.5 - b.y) / b.ry;
            // flattened below, where the stone sinks into the snow
            return u * u + v * v * (v > 0 ? 2.2 : 1.0) < 1.0;
        };
        for (int y = int(b.y - b.ry - 1); y <= int(b.y + b.ry) && y < Height; ++y)
            for (int x = int(b.x - b.rx - 1); x <= int(b.x + b.rx + 1) && x < Width; ++x) {
                if (!inside(x, y)) continue;
                double u = (x + 0.5 - b.x) / b.rx, v = (y + 0.5 - b.y) / b.ry;
                bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) ||
                            !inside(x, y + 1);
                // The cap: snow down to a wavy line, deeper on the lit side.
                double capLine = -0.15 - 0.25 * u + 0.12 * Noise1(x / 2.0, 71);
                int colour;
                if (v < capLine)
                    colour = edge ? Snow.at(0.45) : Dithered(Snow, 0.9 - 0.35 * (u + 0.3), x, y);
                else if (v < capLine + 0.18)
                    colour = Snow.at(0.28); // the cap's blue underside
                else if (edge)
                    colour = NearRock.first + 1;
                else
                    colour = Dithered(NearRock, 0.62 - 0.3 * (u + v), x, y);
                canvas.put(x, y, colour, Layer::Thing);
            }
    }
}

// The big fir in front on the left: tiers of drooping branches, each of
// its own width and depth, whose ends hang down in ragged tips; snow lies
// on them in clumps, white where the sun reaches it from the upper left
// and blue on the far side and underneath; the green is lit on the left
// and deep in the shade on the right. A dark outline sets it off the snow,
// and its blue shadow falls across the field to the right.
void PaintFir(Canvas& canvas) {
    const double cx = 30, tip = 99, base = 181;
    constexpr int Tiers = 8;
    enum : uint8_t { None, Green, Clump, Trunk, Heap };
    std::vector<uint8_t> kind(size_t(Width) * Height, None);
    auto kindAt = [&](int x, int y) -> uint8_t {
        return Canvas::Inside(x, y) ? kind[size_t(y) * Width + size_t(x)] : uint8_t(None);
    };
    auto put = [&](int x, int y, int colour, uint8_t k) {
        if (!Canvas::Inside(x, y)) return;
        canvas.put(x, y, colour, Layer::Thing);
        kind[size_t(y) * Width + size_t(x)] = k;
    };
    // The tiers' tops, closer together towards the tip, and a little uneven.
    std::vector<double> tierTop;
    for (int i = 0; i <= Tiers; ++i)
        tierTop.push_back(tip + (base - tip) * std::pow(double(i) / Tiers, 0.8) +
                          (i > 0 && i < Tiers ? 1.5 * (Hash01(i, 5, 66) - 0.5) : 0));
    // Its shadow first, so that the tree stands on it.
    for (int y = 176; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            double u = (x - cx - 10 - (y - 178) * 1.6) / 60.0, v = (y - 187) / 9.0;
            double d = u * u + v * v + 0.25 * Fbm2(x / 7.0, y / 3.0, 2, 61);
            if (d < 1.0) DarkenField(canvas, x, y, d < 0.6 ? 0.32 : 0.22);
        }
    // The trunk below the lowest branches: dark in their shade and a little
    // lighter towards its foot, lit along its left side, its bark in
    // streaks; it widens into its roots and stands in a heap of snow, lit
    // from the upper left like the rest.
    for (int y = int(base) - 2; y < 196; ++y) {
        double half = 2.0 + std::fmax(0.0, (y - 189) * 0.5);
        for (int x = int(cx - half) - 1; x <= int(cx + half) + 1; ++x) {
            double dx = x + 0.5 - cx;
            if (std::fabs(dx) > half) continue;
            double t = 0.06 + 0.2 * Clamp01((y - base) / 12.0);
            if (dx < 1.2 - half)
                t += 0.22;
            else if (dx > half - 1.2)
                t -= 0.05;
            put(x, y, Wood.at(t + 0.1 * Noise2(x * 1.4, y / 3.0, 64)), Trunk);
        }
    }
    for (int y = 188; y < Height; ++y)
        for (int x = int(cx) - 10; x <= int(cx) + 10; ++x) {
            double u = (x + 0.5 - cx) / 9.5, top = 190.5 + 6.0 * u * u + 0.6 * Noise1(x / 2.0, 65);
            if (std::fabs(u) > 1.0 || y < top || y > 196) continue;
            double light = 0.86 - 0.22 * (u + 1.0) - 0.05 * (y - top);
            put(x, y, Dithered(Snow, light, x, y), Heap);
        }
    // Tiers from the bottom up, so that each tier's drooping, snow-laden
    // ends hang over the dark top of the tier below.
    for (int i = Tiers - 1; i >= 0; --i) {
        double a = tierTop[size_t(i)], b = tierTop[size_t(i + 1)];
        double spread = 0.5 + 0.12 * (Hash01(i, 0, 66) - 0.5) * 2; // this tier's width
        double bottomHalf = (b - tip) * spread + 2;
        double topHalf = i == 0 ? 0.5 : bottomHalf * 0.35;
        double lean = 1.5 * (Hash01(i, 1, 66) - 0.5); // the tier sits a little off the axis
        // Its branches reach further on one side than on the other,
        // alternating from tier to tier.
        double longer = (i % 2 ? 0.12 : -0.12) * (0.5 + Hash01(i, 2, 66));
        for (int y = int(a); y < int(b) + 7 && y < Height; ++y)
            for (int x = std::max(0, int(cx - bottomHalf - 3)); x <= int(cx + bottomHalf + 3);
                 ++x) {
                double dx = x - cx - lean * (y - a) / (b - a), t = (y - a) / (b - a);
                double half = topHalf + (bottomHalf - topHalf) * std::pow(std::fmin(t, 1.0), 0.7);
                half *= 1.0 + (dx < 0 ? longer : -longer);
                half += 1.6 * Fbm1(y / 1.5 + (dx < 0 ? 40 : 0) + i * 9, 2, 62) * std::sqrt(t);
                double reach = std::fabs(dx) / (half + 0.01);
                // The ends hang lower, in ragged tips a few columns apart.
                double tips =
                    1.8 *
                    std::pow(std::fabs(std::sin(x * 0.9 + i * 2.3 + 1.2 * Noise1(x / 3.0, 67 + i))),
                             3.0);
                double droop = (4.0 * reach * reach * reach + tips * reach) / (b - a);
                if (reach > 1.0 || t > 1.0 + droop || t < 0) continue;
                double side = dx / (half + 0.5); // -1 left .. 1 right
                // Snow in clumps on the branches' upper side, thicker on the
                // left, with gaps where the green shows through.
                double snowDepth = 0.4 - 0.16 * side + 0.3 * Noise2(x / 3.0, y / 2.0, 63 + i);
                if (Noise2(x / 2.5, i * 3.1, 68) < -0.4) snowDepth *= 0.4;
                if (t < snowDepth + droop * 0.4 * reach) {
                    double light = 0.98 - 0.5 * (side + 1) * 0.5 - 0.35 * t;
                    put(x, y, Dithered(Snow, light, x, y), Clump);
                } else {
                    double light = 0.75 - 0.34 * (side + 1) - 0.6 * (t - snowDepth);
                    put(x, y, Dithered(FirGreen, light, x, y), Green);
                }
            }
    }
    // The snow's underside: the lowest row of a clump over the branches
    // turns blue.
    for (int y = Height - 2; y >= 0; --y)
        for (int x = 0; x < Width; ++x)
            if (kindAt(x, y) == Clump && kindAt(x, y + 1) == Green)
                canvas.img.at(x, y) = uint8_t(Snow.at(0.3));
    // The outline: tree pixels next to anything but the tree take the
    // darkest green, or a blue-grey on snow, so the tree stands off the
    // bright snow behind it.
    std::vector<std::pair<int, int>> outline;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            uint8_t k = kindAt(x, y);
            if (k != Green && k != Clump) continue;
            bool edge = false;
            for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
                edge |= kindAt(x + dx, y + dy) == None && y + dy < Height;
            if (edge) outline.emplace_back(x, y);
        }
    for (auto [x, y] : outline)
        canvas.img.at(x, y) = uint8_t(kindAt(x, y) == Green ? FirGreen.first : Snow.at(0.22));
}

} // namespace

art::IndexedImage PaintDay(const art::Palette& palette) {
    Canvas canvas(palette);
    const std::vector<double> skyline = PaintMountains(canvas);
    PaintSky(canvas, skyline);
    PaintSnowfield(canvas);
    PaintForest(canvas, skyline);
    PaintCabin(canvas);
    PaintFence(canvas);
    PaintTrail(canvas);
    PaintBoulders(canvas);
    PaintFir(canvas);
    PaintSparkles(canvas);
    return canvas.img;
}

} // namespace title
