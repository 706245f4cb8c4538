// The greeting under the logo: two lines of script in polished gold with a
// dark rim. The lines are rendered large and averaged down, a little taller
// than the font draws them so that they fill the image's rows; the
// ampersand is hand-pixelled (assets/title/lettering-ampersand.txt), since
// the font's own reads as an E at this size. The gold is banded: every
// row of a line has one shade, so that each stroke shows a clean gradient
// from a pale top down to a dark horizon and up again to a warm
// reflection; a stroke's top edge catches the light a step paler and its
// lower edge turns a step deeper. The hand-placed glints of
// assets/title/lettering-glints.txt go on last.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "title.h"

namespace title {

namespace {

constexpr int Supersample = 4;  // rendered this many times larger, then averaged
constexpr double Stretch = 1.2; // the letters drawn this much taller than the font's own
constexpr double InkLevel = 0.45;
constexpr int FaceFirst = LetteringFirst + 1, FaceCount = 6; // 73..78 above the rim
constexpr int AmpersandGap = 3; // columns between the ampersand and the next word

struct Line {
    std::u32string text;
    // A "+" under a character of the text sets the next one an image column
    // further off, where the script's letters would otherwise crowd.
    std::string spread;
    int size;
    int top;        // first image row of the line's ink
    bool ampersand; // the hand-pixelled ampersand goes in front of the text
};

// A coverage field at the image's scale (0 to 1), with each pixel's place
// in its line's bands: 0 on the top row of the small letters, 1 on the
// baseline, below 0 for capitals and ascenders, above 1 for descenders.
struct InkField {
    std::vector<double> cover, band;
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

// The line at a pixel size, rendered in pieces cut where it is spread and
// set side by side on one baseline, each a further image column (here
// `Supersample` pixels) on from the last.
art::Coverage RenderSpread(const std::string& font, int pixelSize, const Line& line) {
    std::vector<std::pair<art::Coverage, int>> pieces; // and the pen at its start
    int pen = 0;
    size_t from = 0;
    for (size_t i = 0; i < line.text.size(); ++i) {
        if (i + 1 < line.text.size() && (i >= line.spread.size() || line.spread[i] != '+'))
            continue;
        art::Coverage piece =
            art::RenderLine(font, pixelSize, line.text.substr(from, i + 1 - from));
        pieces.emplace_back(piece, pen);
        pen += piece.advance + Supersample;
        from = i + 1;
    }
    int minX = 0, maxX = 1, top = 1, bottom = 0;
    for (const auto& [c, at] : pieces) {
        minX = std::min(minX, at + c.left), maxX = std::max(maxX, at + c.left + c.width);
        top = std::max(top, c.top), bottom = std::min(bottom, c.top - c.height);
    }
    art::Coverage spread;
    spread.width = maxX - minX, spread.height = top - bottom;
    spread.left = minX, spread.top = top, spread.advance = pen - Supersample;
    spread.alpha.assign(size_t(spread.width) * size_t(spread.height), 0);
    for (const auto& [c, at] : pieces)
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                uint8_t& a = spread.alpha[size_t(top - c.top + y) * size_t(spread.width) +
                                          size_t(at + c.left + x - minX)];
                a = std::max(a, c.at(x, y));
            }
    return spread;
}

// The largest size up to the line's own whose shrunk line fits `width`.
art::Coverage FitLine(const std::string& font, const Line& line, int width) {
    for (int size = line.size;; --size) {
        art::Coverage c = Shrink(RenderSpread(font, size * Supersample, line));
        if (c.width <= width) return c;
    }
}

// The small letters' top row and the baseline of a shrunk line: the first
// and last rows on which the ink is at least a third of its fullest row's.
std::pair<int, int> SmallLetterRows(const art::Coverage& c) {
    std::vector<int> count(size_t(c.height), 0);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) count[size_t(y)] += c.at(x, y) >= 128;
    int most = *std::max_element(count.begin(), count.end()), first = -1, last = -1;
    for (int y = 0; y < c.height; ++y)
        if (count[size_t(y)] * 3 >= most) last = y, first = first < 0 ? y : first;
    return {first, last};
}

std::runtime_error MapError(const std::string& path, int line, const std::string& what) {
    return std::runtime_error(path + ":" + std::to_string(line) + ": " + what);
}

// The ampersand's map: rows of "#" (ink) and "." (clear), all as wide; its
// last row stands on the baseline.
std::vector<std::string> ReadAmpersand(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::vector<std::string> rows;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (line.empty() || line.rfind("# ", 0) == 0) continue; // blank or a comment
        if (line.find_first_not_of("#.") != std::string::npos ||
            (!rows.empty() && line.size() != rows[0].size()))
            throw MapError(path, lineNumber, "a row is '#' and '.', as wide as the first");
        rows.push_back(line);
    }
    if (rows.empty()) throw std::runtime_error(path + ": no rows");
    return rows;
}

InkField RenderLines(const std::string& font, const std::vector<std::string>& ampersand) {
    // The lines sit low in the image, clear of the logo's icicles above.
    const Line lines[] = {{U"Merry Christmas", ".........+++", 30, 7, false},
                          {U"a Happy New Year", "....++", 30, 35, true}};
    const int ampersandWidth = int(ampersand[0].size()) + AmpersandGap;
    InkField f;
    f.cover.assign(size_t(LetteringWidth) * LetteringHeight, 0.0);
    f.band.assign(f.cover.size(), 0.0);
    auto put = [&](int ix, int iy, double cover, double band) {
        if (ix < 1 || iy < 1 || ix >= LetteringWidth - 1 || iy >= LetteringHeight - 1) return;
        size_t i = size_t(iy) * LetteringWidth + size_t(ix);
        f.cover[i] = std::max(f.cover[i], cover);
        f.band[i] = band;
    };
    for (const Line& line : lines) {
        const int lead = line.ampersand ? ampersandWidth : 0;
        art::Coverage c = FitLine(font, line, LetteringWidth - 2 - lead);
        auto [smallTop, baseline] = SmallLetterRows(c);
        auto band = [&](int y) { return double(y - smallTop) / (baseline - smallTop); };
        int left = (LetteringWidth - lead - c.width) / 2;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                put(left + lead + x, line.top + y, c.at(x, y) / 255.0, band(y));
        if (!line.ampersand) continue;
        const int rows = int(ampersand.size());
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < int(ampersand[0].size()); ++x)
                if (ampersand[size_t(y)][size_t(x)] == '#') {
                    int row = baseline - (rows - 1) + y;
                    put(left + x, line.top + row, 1.0, band(row));
                }
    }
    return f;
}

// Polished gold down a line (0 darkest, 1 palest), taken one shade per row
// so that it steps through the ramp a shade at a time: the capitals' tops
// pale, the small letters bright at their top and darkening to a horizon
// just under their middle, then the warm ground's reflection brightening
// again towards the baseline and dimming down the descenders.
double Gold(double band) {
    static const std::pair<double, double> keys[] = {{-1.0, 1.0}, {-0.1, 0.7}, {0.0, 1.0},
                                                     {0.45, 0.2}, {0.55, 0.2}, {0.85, 0.8},
                                                     {1.0, 0.7},  {1.15, 0.5}, {1.6, 0.2}};
    if (band <= keys[0].first) return keys[0].second;
    for (size_t i = 1; i < std::size(keys); ++i)
        if (band <= keys[i].first) {
            double t = (band - keys[i - 1].first) / (keys[i].first - keys[i - 1].first);
            return keys[i - 1].second + (keys[i].second - keys[i - 1].second) * t;
        }
    return keys[std::size(keys) - 1].second;
}

uint8_t FaceShade(const InkField& f, int x, int y) {
    double light = Gold(f.band[size_t(y) * LetteringWidth + size_t(x)]);
    if (!f.ink(x, y - 1)) light += 0.2; // the top edge catches the light
    if (!f.ink(x, y + 1)) light -= 0.2; // the lower edge turns away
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

art::IndexedImage PaintLettering(const art::Palette& palette, const std::string& ampersandPath,
                                 const std::string& glintsPath) {
    art::IndexedImage img(LetteringWidth, LetteringHeight, 0);
    img.palette = palette;
    const InkField f =
        RenderLines(art::FindFont("lobster.otf", "fonts-lobster"), ReadAmpersand(ampersandPath));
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
