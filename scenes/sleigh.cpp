// A sleigh silhouette crosses the moon from right to left, shown only in
// the window of the moon's disc; then song A fades out to silence.
#include <cstring>

#include "assets.h"
#include "music/music.h"
#include "scenes/scenes.h"
#include "vga/video.h"

namespace {

constexpr uint16_t FramesOffset =
    assets::SleighFramesAndMoonImageInWorkBuffer + assets::SleighFramesOffset;
constexpr int FrameWidth = assets::SleighFramesWidth;
constexpr int FrameHeight = assets::SleighFramesHeight;
constexpr int FrameBytes = FrameWidth * FrameHeight;
constexpr int Top = 24;
constexpr int StartX = 131;
constexpr int EndX = 33;
constexpr int WindowLeft = 82;
constexpr int WindowRight = 130;
constexpr int RetracesPerFrame = 5;

// The whole rectangle is rewritten: silhouette inside the window, the copy
// everywhere else. Its last column is transparent, so the column it leaves
// moving left is already restored.
void DrawSleigh(int x, int f) {
    const uint8_t* frame = WorkBuffer + FramesOffset + f * FrameBytes;
    for (int y = 0; y < FrameHeight; ++y)
        for (int i = 0; i < FrameWidth; ++i) {
            int c = x + i;
            int o = (Top + y) * ScreenWidth + c;
            uint8_t s = frame[y * FrameWidth + i];
            bool inWindow = c >= WindowLeft && c <= WindowRight;
            Screen[o] = (s != 0 && inWindow) ? s : ScreenCopy[o];
        }
}

} // namespace

void SleighScene() {
    int direction = 0, f = 0;
    std::memcpy(ScreenCopy, Screen, ScreenCopySize);
    for (int x = StartX; x >= EndX; --x) {
        f += direction == 0 ? 1 : -1;
        if (f == 2) direction = 1;
        if (f == 0) direction = 0;
        DrawSleigh(x, f);
        for (int i = 0; i < RetracesPerFrame; ++i) WaitRetrace();
        if (PollEscape()) {
            std::memcpy(Screen, ScreenCopy, ScreenCopySize);
            x = EndX;
        }
    }
    for (int v = 100; v >= 0; --v) {
        SetMusicVolume(uint8_t(v));
        WaitRetrace();
    }
}
