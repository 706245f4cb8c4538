// A full moon slides in from the left and rises behind the logo and the
// mountains: it is drawn only where the screen shows sky, a star or the
// moon itself.
#include <algorithm>
#include <cstring>

#include "assets.h"
#include "scenes/scenes.h"
#include "vga/video.h"

namespace {

constexpr uint16_t MoonOffset =
    assets::SleighFramesAndMoonImageInWorkBuffer + assets::MoonImageOffset;
constexpr int MoonWidth = assets::MoonImageWidth;
constexpr int MoonHeight = assets::MoonImageHeight;
constexpr int StartX = -MoonWidth;
constexpr int FinalX = MoonLeft;
constexpr int FinalY = MoonTop;

bool Drawable(uint8_t v) {
    return v <= MoonEntriesLast || (v >= NightSkyFirst && v <= NightSkyLast);
}

// The moon's left column and bottom row are transparent and it moves at
// most one column right and one row up a frame, so the pixels it leaves
// are put back from the copy in the frame it leaves them.
void DrawMoon(int x, int y) {
    const uint8_t* moon = WorkBuffer + MoonOffset;
    for (int r = y; r < y + MoonHeight; ++r)
        for (int c = std::max(x, 0); c < x + MoonWidth; ++c) {
            int o = r * ScreenWidth + c;
            if (!Drawable(Screen[o])) continue;
            uint8_t m = moon[(r - y) * MoonWidth + (c - x)];
            Screen[o] = m != 0 ? m : ScreenCopy[o];
        }
}

} // namespace

void MoonriseScene() {
    int y = 50;
    std::memcpy(ScreenCopy, Screen, ScreenCopySize);
    for (int x = StartX; x <= FinalX; ++x) {
        if (x % 3 == 0) --y;
        DrawMoon(x, y);
        WaitRetrace();
        WaitRetrace();
        if (PollEscape()) {
            std::memcpy(Screen, ScreenCopy, ScreenCopySize);
            DrawMoon(FinalX, FinalY);
            return;
        }
    }
}
