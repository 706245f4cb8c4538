// The greeting under the logo: two lines of script in gold with a dark rim.
#include <algorithm>
#include <cmath>

#include "title.h"

namespace title {

namespace {

struct Line {
    std::u32string text;
    int size;
    int top; // first image row of the line's ink
};

} // namespace

art::IndexedImage PaintLettering(const art::Palette& palette) {
    art::IndexedImage img(LetteringWidth, LetteringHeight, 0);
    img.palette = palette;
    const std::string font = art::FindFont("lobster.otf", "fonts-lobster");
    const Line lines[] = {{U"Merry Christmas", 30, 3}, {U"& a Happy New Year", 30, 28}};
    std::vector<double> ink(size_t(LetteringWidth) * LetteringHeight, 0.0);
    std::vector<double> shade(ink.size(), 0.0);
    for (const Line& line : lines) {
        // The largest size up to the line's own that fits between the rims.
        int size = line.size;
        art::Coverage c = art::RenderLine(font, size, line.text, 0);
        while (c.width > LetteringWidth - 4) c = art::RenderLine(font, --size, line.text, 0);
        int inkTop = c.height, inkBottom = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (c.at(x, y) > 0)
                    inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
        int left = (LetteringWidth - c.width) / 2;
        for (int y = inkTop; y <= inkBottom; ++y)
            for (int x = 0; x < c.width; ++x) {
                int ix = left + x, iy = line.top + y - inkTop;
                if (ix < 1 || iy < 1 || ix >= LetteringWidth - 1 || iy >= LetteringHeight - 1)
                    continue;
                size_t i = size_t(iy) * LetteringWidth + size_t(ix);
                ink[i] = std::max(ink[i], c.at(x, y) / 255.0);
                shade[i] = double(y - inkTop) / (inkBottom - inkTop);
            }
    }
    auto at = [&](int x, int y) {
        return x < 0 || y < 0 || x >= LetteringWidth || y >= LetteringHeight
                   ? 0.0
                   : ink[size_t(y) * LetteringWidth + size_t(x)];
    };
    for (int y = 0; y < LetteringHeight; ++y)
        for (int x = 0; x < LetteringWidth; ++x) {
            double a = at(x, y);
            if (a >= 0.45) {
                // Gold: bright along the top of each stroke, deeper below,
                // with a glint where the stroke's upper edge catches light.
                double t = shade[size_t(y) * LetteringWidth + size_t(x)];
                double light = 0.95 - 0.75 * t;
                if (at(x, y - 1) < 0.45 || at(x - 1, y - 1) < 0.45) light += 0.25;
                if (a < 0.7) light -= 0.2;
                int level = std::clamp(int(std::lround(light * 5.0)), 0, 5);
                img.at(x, y) = uint8_t(LetteringFirst + 1 + level);
            } else {
                bool rim = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) rim |= at(x + dx, y + dy) >= 0.45;
                rim |= at(x - 1, y - 2) >= 0.45; // a heavier rim below and right: the shadow side
                if (rim || a > 0.15) img.at(x, y) = LetteringFirst;
            }
        }
    return img;
}

} // namespace title
