// The run-length code of the demo's picture blobs.
//
// A blob is a 768-byte palette (6-bit levels), the 320 x 200 pixels coded
// as below, and one final byte 12. A code byte b below 192 is one pixel of
// index b; a byte 192 + n (n = 0 to 63) followed by a byte v is a run of n
// pixels of index v. The encoder codes row by row (no run crosses a row
// end), never writes runs of count 0 and codes single pixels of 192 and
// above as runs of one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "indexed_png.h"

namespace art {

constexpr int PictureWidth = 320;
constexpr int PictureHeight = 200;
constexpr uint8_t PictureEndByte = 12;

// The smallest code for the pixels, as the encoder writes it.
std::vector<uint8_t> CodePixels(const std::vector<uint8_t>& pixels, int width);

// Size in bytes of the smallest blob for a 320 x 200 image (palette, code
// and end byte).
size_t SmallestBlobSize(const IndexedImage& image);

// The whole blob padded to exactly `size` bytes with valid codes (plain
// pixels recoded as runs of one, runs split into shorter ones). Any size
// from the smallest up to every pixel coded as a run of one (128769 bytes)
// can be reached, odd amounts of padding only when some pixel is below 192.
// Returns nothing when the picture is not 320 x 200, does not fit or cannot
// be padded to the size; `why` then says which.
std::optional<std::vector<uint8_t>> CodePicture(const IndexedImage& image, size_t size,
                                                std::string& why);

} // namespace art
