/*
 * Copies palette indices, not colours, into a new image that keeps the source's palette.
 */
#include "middle.h"

#include "artlib.h"

namespace middle {

// Integer division repeats pixels: with scaleX 3, result columns 0 to 2 all read source column 0.
void SavePreview(const std::string& path, const art::IndexedImage& image, int scaleX, int scaleY) {
    art::IndexedImage big(image.width * scaleX, image.height * scaleY);
    big.palette = image.palette;
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x) big.at(x, y) = image.at(x / scaleX, y / scaleY);
    art::WriteIndexedPng(path, big);
}

// The box must lie within `image`; it is not clipped here.
art::IndexedImage Crop(const art::IndexedImage& image, int x, int y, int width, int height) {
    art::IndexedImage part(width, height);
    part.palette = image.palette;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) part.at(px, py) = image.at(x + px, y + py);
    return part;
}

} // namespace middle
