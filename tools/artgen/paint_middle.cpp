// Paints the art of the scroller, sprite bounce and checkered balls scenes
// into assets/middle. Usage: paint_middle [ASSETS_DIR [PREVIEW_DIR]]; the
// assets folder defaults to ./assets, previews are written only when asked.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "paint_middle/middle.h"

int main(int argc, char** argv) {
    try {
        std::string assets = std::string(argc > 1 ? argv[1] : "assets") + "/middle";
        std::string previews = argc > 2 ? argv[2] : "";
        std::filesystem::create_directories(assets);
        if (!previews.empty()) std::filesystem::create_directories(previews);
        middle::PaintScrollerFont(assets, previews);
        middle::WriteScrollText(assets);
        middle::PaintSpriteScene(assets, previews);
        middle::PaintBalls(assets, previews);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "paint_middle: %s\n", e.what());
        return 1;
    }
    return 0;
}
