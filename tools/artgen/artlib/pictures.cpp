/*
 * Copies pictures as palette indices and carries the palette along, so the colours stay the same
 * without any conversion. Crop reads its rectangle as given, without clipping it here.
 */
#include <cstdio>

#include "artlib.h"

namespace art {

IndexedImage Crop(const IndexedImage& image, int x, int y, int width, int height) {
    IndexedImage part(width, height);
    part.palette = image.palette;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) part.at(px, py) = image.at(x + px, y + py);
    return part;
}

void SavePreview(const std::string& path, const IndexedImage& image, int scaleX, int scaleY) {
    IndexedImage big(image.width * scaleX, image.height * scaleY);
    big.palette = image.palette;
    // Integer division repeats source pixels: with scaleX 3, columns 0 to 2 read source column 0
    // and column 3 reads source column 1.
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x) big.at(x, y) = image.at(x / scaleX, y / scaleY);
    WriteIndexedPng(path, big);
}

void SaveAndReport(const std::string& path, const IndexedImage& image) {
    WriteIndexedPng(path, image);
    if (image.width == PictureWidth && image.height == PictureHeight)
        std::printf("%s: smallest blob %zu bytes\n", path.c_str(), SmallestBlobSize(image));
    else
        std::printf("%s: %d x %d\n", path.c_str(), image.width, image.height);
}

} // namespace art
