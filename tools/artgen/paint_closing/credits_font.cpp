// The credits font: 29 capitals (A to Z, Å, Ä, Ö) in cells of 15 x 20
// with their widths. The glyphs are drawn by hand in a text pixel map,
// assets/closing/credits-font.txt; this step only checks the map and
// turns it into the cell strip and the width table that the packer reads.
// A glyph is only a shape (the scene shows it by changing the colours
// under it), so one ink entry is enough.
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "assets.h"
#include "closing.h"

namespace closing {

namespace {

constexpr int CellW = assets::CreditsGlyphsWidth, CellH = assets::CreditsGlyphsHeight,
              Glyphs = assets::CreditsGlyphsCount;
constexpr int MinWidth = 8; // narrower glyphs would crowd the proportional lines

struct Glyph {
    std::vector<std::string> rows; // CellH rows of '#' and '.', all of the glyph's width
};

std::vector<Glyph> ReadGlyphMap(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + " cannot be read");
    std::vector<Glyph> glyphs;
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        throw std::runtime_error(path + ":" + std::to_string(lineNumber) + ": " + why);
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream head(line);
        std::string word;
        int number = -1;
        if (!(head >> word >> number) || word != "glyph" || number != int(glyphs.size()))
            fail("expected \"glyph " + std::to_string(glyphs.size()) + "\"");
        Glyph g;
        for (int r = 0; r < CellH; ++r) {
            if (!std::getline(in, line)) fail("the glyph ends early");
            ++lineNumber;
            if (line.find_first_not_of("#.") != std::string::npos) fail("only # and . allowed");
            if (line.size() < size_t(MinWidth) || line.size() > size_t(CellW))
                fail("a glyph is 8 to 15 pixels wide");
            if (r > 0 && line.size() != g.rows[0].size()) fail("rows of unequal width");
            g.rows.push_back(line);
        }
        glyphs.push_back(g);
    }
    if (glyphs.size() != size_t(Glyphs)) throw std::runtime_error(path + ": not 29 glyphs");
    return glyphs;
}

} // namespace

void PaintCreditsFont(const std::string& assets, const std::string& previews) {
    std::vector<Glyph> glyphs = ReadGlyphMap(assets + "/closing/credits-font.txt");
    art::IndexedImage strip(CellW * Glyphs, CellH);
    strip.palette = CreditsPalette();
    for (int g = 0; g < Glyphs; ++g)
        for (int y = 0; y < CellH; ++y) {
            const std::string& row = glyphs[size_t(g)].rows[size_t(y)];
            for (size_t x = 0; x < row.size(); ++x)
                if (row[x] == '#') strip.at(g * CellW + int(x), y) = 1;
        }
    art::SaveAndReport(assets + "/closing/credits-font.png", strip);
    std::ofstream out(assets + "/closing/credits-widths.txt");
    for (int g = 0; g < Glyphs; ++g)
        out << glyphs[size_t(g)].rows[0].size() << (g % 10 == 9 || g == Glyphs - 1 ? "\n" : " ");
    if (!out) throw std::runtime_error("credits font: the widths cannot be written");
    if (!previews.empty()) {
        art::IndexedImage view = strip;
        for (uint8_t& p : view.pixels) p = p ? 12 : 0;
        art::SavePreview(previews + "/credits-font.png", view, 4, 4);
    }
}

} // namespace closing
