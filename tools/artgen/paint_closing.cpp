// Paints the art of the closing scenes: the equalizer picture and the
// credits scene's palette, font, candle, flame and waving figure.
//
// Usage: paint_closing [ASSETS_DIR [PREVIEW_DIR]]
// The PNG files go to ASSETS_DIR/closing (default: assets/closing); with a
// PREVIEW_DIR, enlarged copies and a mock-up of each scene go there too.
#include "paint_closing/closing.h"

namespace {

void Paint(const std::string& assets, const std::string& previews) {
    closing::PaintEqualizer(assets, previews);
    closing::PaintCreditsFont(assets, previews);
    closing::PaintCreditsImages(assets, previews);
}

} // namespace

int main(int argc, char** argv) {
    return art::RunGenerator("paint_closing", argc, argv, Paint);
}
