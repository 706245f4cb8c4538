// The art of the demo's middle scenes: the scroller's font and message, the
// sprite scene's picture and palette pair, and the checkered balls picture.
#pragma once

#include <string>

#include "indexed_png.h"

namespace middle {

// Each painter writes its files into `assets` (the assets/middle folder)
// and, when `previews` is not empty, upscaled preview pictures there.
void PaintScrollerFont(const std::string& assets, const std::string& previews);
void WriteScrollText(const std::string& assets);
void PaintSpriteScene(const std::string& assets, const std::string& previews);
void PaintBalls(const std::string& assets, const std::string& previews);

// Writes `image` enlarged by whole factors, for looking at the art.
void SavePreview(const std::string& path, const art::IndexedImage& image, int scaleX, int scaleY);

// The part of `image` from (x, y) of the given size.
art::IndexedImage Crop(const art::IndexedImage& image, int x, int y, int width, int height);

} // namespace middle
