// The greeting under the logo, built up in nine interlaced passes that
// fill in around row 112.
#include "assets.h"
#include "scenes/scenes.h"
#include "vga/video.h"

namespace {

constexpr uint16_t LetteringOffset = assets::LetteringImageInWorkBuffer;
constexpr int LetteringWidth = assets::LetteringWidth;
constexpr int Left = LetteringLeft;
constexpr int Top = LetteringTop;
constexpr int Bottom = Top + assets::LetteringHeight - 1;
constexpr int CentreRow = 112;

void DrawLetteringRow(int r) {
    const uint8_t* source = WorkBuffer + LetteringOffset + (r - Top) * LetteringWidth;
    uint8_t* target = Screen + r * ScreenWidth + Left;
    for (int x = 0; x < LetteringWidth; ++x)
        if (source[x] != 0) target[x] = source[x];
}

} // namespace

void LetteringRevealScene() {
    for (int n = 9; n >= 1; --n) {
        for (int r = Top; r <= Bottom; ++r)
            if ((r - CentreRow) % n == 0) DrawLetteringRow(r);
        WaitRetrace();
    }
}
