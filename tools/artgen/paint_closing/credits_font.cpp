// The credits font: 29 capitals (A to Z, Å, Ä, Ö) in cells of 15 x 20
// with their widths. A glyph is only a shape (the scene shows it by
// changing the colours under it), so it is drawn without anti-aliasing:
// rendered from a bold serif with FreeType's monochrome hinting, condensed
// so that the widest capitals fit the cell, with the rings and dots of the
// three accented letters drawn by hand to fit above the capitals.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "closing.h"

namespace closing {

namespace {

constexpr int CellW = 15, CellH = 20, Glyphs = 29;
constexpr int Baseline = 19;  // the first row below the capitals
constexpr int AccentRoom = 4; // rows above the capitals kept for Å, Ä and Ö

struct FontChoice {
    const char* file;
    const char* package;
    int pixelWidth, pixelHeight;
};

// The face and the size of its em in pixels across and down.
constexpr FontChoice Face{"URWBookman-DemiItalic.otf", "fonts-urw-base35", 15, 21};

using Bitmap = std::vector<std::vector<bool>>; // [row][column]

// The glyph of `code` as ink rows standing on row `Baseline` of a wide
// scratch canvas, with its ink's left and right columns.
Bitmap RenderCapital(FT_Face face, char32_t code, int& inkLeft, int& inkRight) {
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        throw std::runtime_error("credits font: a capital cannot be rendered");
    const FT_Bitmap& b = face->glyph->bitmap;
    Bitmap out(CellH, std::vector<bool>(40, false));
    inkLeft = 40, inkRight = -1;
    for (int y = 0; y < int(b.rows); ++y)
        for (int x = 0; x < int(b.width); ++x) {
            bool ink = b.buffer[y * b.pitch + x / 8] & (0x80 >> (x % 8));
            int row = Baseline - face->glyph->bitmap_top + y, col = x + 4;
            if (!ink || row < 0 || row >= CellH || col >= 40) continue;
            out[size_t(row)][size_t(col)] = true;
            inkLeft = std::min(inkLeft, col), inkRight = std::max(inkRight, col);
        }
    return out;
}

// Ring or dots centred over the capital's ink, in the rows kept free.
void DrawAccent(Bitmap& g, int centreTwice, char accent) {
    auto set = [&](int x, int y) {
        if (x >= 0 && x < 40) g[size_t(y)][size_t(x)] = true;
    };
    if (accent == 'o') {
        static const char* ring[] = {".##.", "#..#", ".##."};
        int left = (centreTwice - 3) / 2;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                if (ring[y][x] == '#') set(left + x, y);
    } else {
        for (int side : {-1, 1}) {
            int left = (centreTwice + side * 7 - 1) / 2;
            for (int y = 1; y < 3; ++y)
                for (int x = 0; x < 2; ++x) set(left + x, y);
        }
    }
}

} // namespace

void PaintCreditsFont(const std::string& assets, const std::string& previews) {
    FT_Library library;
    FT_Face face;
    std::string path = art::FindFont(Face.file, Face.package);
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, path.c_str(), 0, &face) != 0)
        throw std::runtime_error("credits font: " + path + " cannot be loaded");
    FT_Set_Pixel_Sizes(face, FT_UInt(Face.pixelWidth), FT_UInt(Face.pixelHeight));

    art::IndexedImage strip(CellW * Glyphs, CellH);
    strip.palette = CreditsPalette();
    std::vector<int> widths;
    const char32_t bases[Glyphs] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J',
                                    'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T',
                                    'U', 'V', 'W', 'X', 'Y', 'Z', 'A', 'A', 'O'};
    const char accents[Glyphs] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   0,   0,  0,
                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'o', ':', ':'};
    for (int g = 0; g < Glyphs; ++g) {
        int left, right;
        Bitmap bits = RenderCapital(face, bases[g], left, right);
        // The widest capitals (M, W) are condensed a little more to fit.
        for (int w = Face.pixelWidth - 1; right - left + 1 > CellW - 1 && w > Face.pixelWidth / 2;
             --w) {
            FT_Set_Pixel_Sizes(face, FT_UInt(w), FT_UInt(Face.pixelHeight));
            bits = RenderCapital(face, bases[g], left, right);
        }
        FT_Set_Pixel_Sizes(face, FT_UInt(Face.pixelWidth), FT_UInt(Face.pixelHeight));
        for (int y = 0; y < AccentRoom; ++y)
            std::fill(bits[size_t(y)].begin(), bits[size_t(y)].end(), false);
        if (accents[g]) DrawAccent(bits, left + right, accents[g]);
        int ink = right - left + 1;
        if (ink > CellW - 1) throw std::runtime_error("credits font: a capital is too wide");
        int width = std::clamp(ink + 1, 8, CellW);
        int shift = left - (width - 1 - ink) / 2; // narrow capitals sit in the middle
        for (int y = 0; y < CellH; ++y)
            for (int x = 0; x < width; ++x) {
                int from = x + shift;
                if (from >= 0 && from < 40 && bits[size_t(y)][size_t(from)])
                    strip.at(g * CellW + x, y) = 1;
            }
        widths.push_back(width);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    art::SaveAndReport(assets + "/closing/credits-font.png", strip);
    std::ofstream out(assets + "/closing/credits-widths.txt");
    for (int g = 0; g < Glyphs; ++g)
        out << widths[size_t(g)] << (g % 10 == 9 || g == Glyphs - 1 ? "\n" : " ");
    if (!out) throw std::runtime_error("credits font: the widths cannot be written");
    if (!previews.empty()) {
        art::IndexedImage view = strip;
        for (uint8_t& p : view.pixels) p = p ? 12 : 0;
        SavePreview(previews + "/credits-font.png", view, 4, 4);
    }
}

} // namespace closing
