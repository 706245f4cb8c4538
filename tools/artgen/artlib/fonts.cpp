/*
 * Turns font files into coverage masks. Both renderers fetch a cached face, let FreeType rasterise
 * into that face's one glyph slot, and copy the slot out at once, because the next load overwrites
 * it. A line is built in two passes: glyphs are first placed along a pen, then merged into a mask
 * sized to hold them all.
 */
#include "artlib.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>

namespace art {

namespace {

FT_Library Library() {
    // If the initialiser throws, the static stays uninitialised and the next call tries again.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("FreeType cannot start");
        return lib;
    }();
    return library;
}

FT_Face Face(const std::string& path, int pixelSize) {
    static std::map<std::string, FT_Face> faces;
    auto it = faces.find(path);
    if (it == faces.end()) {
        FT_Face face = nullptr;
        if (FT_New_Face(Library(), path.c_str(), 0, &face) != 0)
            throw std::runtime_error(path + ": cannot be loaded as a font");
        it = faces.emplace(path, face).first;
    }
    // The cache is keyed by path alone, so one face serves all sizes and the size must be set on
    // each call, cached or not.
    FT_Set_Pixel_Sizes(it->second, 0, FT_UInt(pixelSize));
    return it->second;
}

Coverage FromBitmap(const FT_GlyphSlot slot) {
    Coverage c;
    c.width = int(slot->bitmap.width);
    c.height = int(slot->bitmap.rows);
    c.left = slot->bitmap_left;
    c.top = slot->bitmap_top;
    // Advances come in 1/64 pixel; adding 32 rounds to the nearest pixel, so 608 (9.5 pixels)
    // gives 10.
    c.advance = int((slot->advance.x + 32) >> 6);
    c.alpha.assign(size_t(c.width) * size_t(c.height), 0);
    // Source rows are stepped by pitch, which can exceed the width when rows are padded; the copy
    // is packed tightly.
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            c.alpha[size_t(y) * size_t(c.width) + size_t(x)] =
                slot->bitmap.buffer[y * slot->bitmap.pitch + x];
    return c;
}

} // namespace

std::string FindFont(const std::string& fileName, const std::string& debianPackage) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::recursive_directory_iterator("/usr/share/fonts"))
        if (entry.path().filename() == fileName) return entry.path().string();
    throw std::runtime_error("font " + fileName + " not found; install Debian's " + debianPackage +
                             " package");
}

Coverage RenderGlyph(const std::string& fontPath, int pixelSize, char32_t codepoint) {
    FT_Face face = Face(fontPath, pixelSize);
    if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER) != 0)
        throw std::runtime_error(fontPath + ": glyph cannot be rendered");
    return FromBitmap(face->glyph);
}

Coverage RenderLine(const std::string& fontPath, int pixelSize, const std::u32string& text,
                    int tracking) {
    struct Placed {
        Coverage glyph;
        int pen;
    };
    std::vector<Placed> placed;
    FT_Face face = Face(fontPath, pixelSize);
    int pen = 0;
    FT_UInt previous = 0;
    for (char32_t ch : text) {
        FT_UInt index = FT_Get_Char_Index(face, ch);
        // Index 0 means the font lacks the character, so neither the first letter nor a neighbour
        // of a missing one is kerned.
        if (previous && index && FT_HAS_KERNING(face)) {
            FT_Vector kern;
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern);
            pen += int(kern.x >> 6);
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0)
            throw std::runtime_error(fontPath + ": glyph cannot be rendered");
        placed.push_back({FromBitmap(face->glyph), pen});
        pen += placed.back().glyph.advance + tracking;
        previous = index;
    }
    // These starting values keep the pen origin inside the box and give empty text a blank 1 x 1
    // mask.
    int minX = 0, maxX = 1, top = 1, bottom = 0;
    for (const Placed& p : placed) {
        minX = std::min(minX, p.pen + p.glyph.left);
        maxX = std::max(maxX, p.pen + p.glyph.left + p.glyph.width);
        top = std::max(top, p.glyph.top);
        bottom = std::min(bottom, p.glyph.top - p.glyph.height);
    }
    Coverage line;
    line.width = maxX - minX;
    line.height = top - bottom;
    line.left = minX;
    line.top = top;
    // Includes the tracking after the last letter: two glyphs advancing 8 with tracking 2 give 20
    // without kerning.
    line.advance = pen;
    line.alpha.assign(size_t(line.width) * size_t(line.height), 0);
    for (const Placed& p : placed)
        for (int y = 0; y < p.glyph.height; ++y)
            for (int x = 0; x < p.glyph.width; ++x) {
                int lx = p.pen + p.glyph.left + x - minX, ly = top - p.glyph.top + y;
                uint8_t& a = line.alpha[size_t(ly) * size_t(line.width) + size_t(lx)];
                // Where neighbours overlap the stronger coverage wins; a sum could overflow the
                // byte.
                a = std::max(a, p.glyph.at(x, y));
            }
    return line;
}

} // namespace art
