// The art of the demo's middle scenes: the scroller's font and message, the
// sprite scene's picture and palette pair, and the checkered balls picture.
#pragma once

#include <string>

namespace middle {

// Each painter writes its files into `assets` (the assets/middle folder)
// and, when `previews` is not empty, upscaled preview pictures there.
void PaintScrollerFont(const std::string& assets, const std::string& previews);
void WriteScrollText(const std::string& assets);
void PaintSpriteScene(const std::string& assets, const std::string& previews);
void PaintBalls(const std::string& assets, const std::string& previews);

} // namespace middle
