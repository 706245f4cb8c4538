// Helpers shared by the art generators: font rendering through FreeType,
// font lookup among the fonts that Debian installs, and file output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "indexed_png.h"
#include "picture_code.h"

namespace art {

// An 8-bit coverage mask (0 = empty, 255 = full ink).
struct Coverage {
    int width = 0;
    int height = 0;
    int left = 0;    // pen-relative x of column 0
    int top = 0;     // baseline-relative y of row 0 (positive is above the baseline)
    int advance = 0; // horizontal advance in pixels
    std::vector<uint8_t> alpha;
    uint8_t at(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height
                   ? 0
                   : alpha[size_t(y) * size_t(width) + size_t(x)];
    }
};

// Full path of a font file found under /usr/share/fonts; throws with the
// Debian package to install in the message when it is missing.
std::string FindFont(const std::string& fileName, const std::string& debianPackage);

// One glyph at the given pixel height (the em size), anti-aliased.
Coverage RenderGlyph(const std::string& fontPath, int pixelSize, char32_t codepoint);

// A whole line of text laid out with the font's advances and kerning, plus
// `tracking` extra pixels between letters. `top` is the ascent of the mask.
Coverage RenderLine(const std::string& fontPath, int pixelSize, const std::u32string& text,
                    int tracking = 0);

// Writes the PNG and prints its path and, for 320 x 200 pictures, the size
// of the smallest blob, so the budget can be watched while painting.
void SaveAndReport(const std::string& path, const IndexedImage& image);

} // namespace art
