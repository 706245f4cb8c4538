// Reading and writing the indexed-colour PNG files that hold the demo's art.
//
// A picture's palette is stored in 6-bit VGA levels (0 to 63). In the PNG
// each level v is written as the 8-bit value (v * 255 + 31) / 63, so that an
// image editor shows the colours as the VGA does; reading maps them back and
// refuses any 8-bit value that is not the image of a 6-bit level.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct Rgb6 {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb6&) const = default;
};

using Palette = std::array<Rgb6, 256>;

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // row by row, one palette index each
    Palette palette{};

    IndexedImage() = default;
    IndexedImage(int w, int h, uint8_t fill = 0)
        : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
    uint8_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint8_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The 8-bit value that stands for a 6-bit level in a PNG palette.
inline uint8_t LevelTo8(uint8_t v) {
    return uint8_t((v * 255 + 31) / 63);
}

// The 6-bit level whose 8-bit value is c, or -1 when c stands for none.
int LevelFrom8(uint8_t c);

// Writes an 8-bit indexed PNG with all 256 palette entries. Throws
// std::runtime_error with the path in its message on failure.
void WriteIndexedPng(const std::string& path, const IndexedImage& image);

// Reads an 8-bit (or lower bit depth) indexed PNG. Palette entries beyond
// those stored in the file are black. Throws std::runtime_error naming the
// path when the file is missing, is not an indexed PNG, or holds a palette
// value that is not a 6-bit level.
IndexedImage ReadIndexedPng(const std::string& path);

} // namespace art
