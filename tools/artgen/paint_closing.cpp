// Paints the art of the closing scenes: the equalizer picture and the
// credits scene's palette, font, candle, flame and waving figure.
//
// Usage: paint_closing [ASSETS_DIR [PREVIEW_DIR]]
// The PNG files go to ASSETS_DIR/closing (default: assets/closing); with a
// PREVIEW_DIR, enlarged copies and a mock-up of each scene go there too.
#include <cstdio>
#include <exception>

#include "paint_closing/closing.h"

int main(int argc, char** argv) {
    std::string assets = argc > 1 ? argv[1] : "assets";
    std::string previews = argc > 2 ? argv[2] : "";
    try {
        closing::PaintEqualizer(assets, previews);
        closing::PaintCreditsFont(assets, previews);
        closing::PaintCreditsImages(assets, previews);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "paint_closing: %s\n", e.what());
        return 1;
    }
    return 0;
}
