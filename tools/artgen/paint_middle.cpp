// Paints the art of the scroller, sprite bounce and checkered balls scenes
// into assets/middle. Usage: paint_middle [ASSETS_DIR [PREVIEW_DIR]]; the
// assets folder defaults to ./assets, previews are written only when asked.
#include <filesystem>
#include <string>

#include "artlib.h"
#include "paint_middle/middle.h"

namespace {

void Paint(const std::string& assets, const std::string& previews) {
    const std::string folder = assets + "/middle";
    std::filesystem::create_directories(folder);
    middle::PaintScrollerFont(folder, previews);
    middle::WriteScrollText(folder);
    middle::PaintSpriteScene(folder, previews);
    middle::PaintBalls(folder, previews);
}

} // namespace

int main(int argc, char** argv) {
    return art::RunGenerator("paint_middle", argc, argv, Paint);
}
