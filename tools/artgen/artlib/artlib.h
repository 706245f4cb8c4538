// The art generators' kit: font rendering through FreeType, font lookup
// among the fonts that Debian installs, palette ramps, ordered dither,
// cutting and enlarging pictures, file output and the generators' command
// line.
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

// A run of palette entries that a painter shades in, darkest first.
struct Ramp {
    int first = 0;
    int count = 1;
    int at(double t) const; // the entry for t in 0..1 (clamped), in equal steps
};

// Fills the ramp's entries with colours spread evenly over the key colours
// (6-bit levels), interpolating linearly between neighbouring keys; the
// first entry is the first key and the last entry the last key.
void Spread(Palette& palette, Ramp ramp, const std::vector<Rgb6>& keys);
void Spread(Palette& palette, int first, int count, const std::vector<Rgb6>& keys);

// The 4 x 4 ordered-dither threshold at a pixel, in 0 to 1 (exclusive).
inline double Bayer4(int x, int y) {
    static constexpr int matrix[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (matrix[y & 3][x & 3] + 0.5) / 16.0;
}

// The part of `image` from (x, y) of the given size, with its palette.
IndexedImage Crop(const IndexedImage& image, int x, int y, int width, int height);

// Writes `image` enlarged by whole factors, for looking at the art (not
// part of it).
void SavePreview(const std::string& path, const IndexedImage& image, int scaleX, int scaleY);

// A generator's painting: every file it paints goes below `assets`, and
// enlarged previews into `previews` unless that is empty.
using Painting = void (*)(const std::string& assets, const std::string& previews);

// The whole of a generator's main: the command line [ASSETS_DIR
// [PREVIEW_DIR]] (by default assets and no previews), the preview folder
// made, and an error turned into a message after the generator's name and
// exit code 1.
int RunGenerator(const char* name, int argc, char** argv, Painting paint);

// Writes the PNG and prints its path and, for 320 x 200 pictures, the size
// of the smallest blob, so the budget can be watched while painting.
void SaveAndReport(const std::string& path, const IndexedImage& image);

} // namespace art
