// The equalizer's bars as the whole show shows them: the show run headless
// (detail level 3, seed 1, nobody at the keys), and for every frame of the
// scene's loop (after its two fade-ins, before its fade-out) the height of
// each bar read off the screen and the song position it showed.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/show_run.h"
#include "music/music.h"
#include "scenes/equalizer_layout.h"
#include "scenes/scenes.h"
#include "vga/video.h"

namespace testing_support {

struct EqualizerFrame {
    int64_t frame;
    uint16_t songPos;
    std::array<int, BarCount> heights;
};

// The music fade-in and the picture fade-in before the loop, the picture
// fade-out after it, in frames.
constexpr int EqualizerFramesBeforeLoop = 101 + 64, EqualizerFramesAfterLoop = 64;

// A bar's height from the screen: its tile's first row of ink stands
// `firstInk` rows below the tile's top, which is TopAtHeightZero - height.
inline int BarHeightOnScreen(int bar, int firstInk) {
    for (int row = BarHighestTop; row <= BarFootRow; ++row)
        for (int c = 0; c < BarTileWidth; ++c)
            if (Screen[row * 320 + EqualizerBars[bar].left + c] != EqualizerBackground)
                return TopAtHeightZero + firstInk - row;
    return -1;
}

inline int TileFirstInkRow() {
    for (int row = 0; row < BarTileHeight; ++row)
        for (int c = 0; c < BarTileWidth; ++c)
            if (BarTile[row][c] != EqualizerBackground) return row;
    return BarTileHeight;
}

class EqualizerWatcher : public host::ShowWatcher {
  public:
    std::vector<EqualizerFrame> frames; // every frame of the scene, fades included
    void onFrame(host::ShowRun& show, int64_t frame) override {
        if (show.scene() != "equalizer") return;
        EqualizerFrame f{frame, SongPos, {}};
        int firstInk = TileFirstInkRow();
        for (int b = 0; b < BarCount; ++b) f.heights[size_t(b)] = BarHeightOnScreen(b, firstInk);
        frames.push_back(f);
    }
};

// The loop's frames of one whole show.
inline std::vector<EqualizerFrame> WatchEqualizerLoop() {
    host::ShowSettings settings;
    settings.seed = 1;
    settings.answer = 3;
    settings.unattended = true;
    host::ShowRun show(settings);
    EqualizerWatcher watcher;
    show.watch(&watcher);
    show.run();
    std::vector<EqualizerFrame>& all = watcher.frames;
    if (all.size() <= size_t(EqualizerFramesBeforeLoop + EqualizerFramesAfterLoop)) return {};
    return {all.begin() + EqualizerFramesBeforeLoop, all.end() - EqualizerFramesAfterLoop};
}

// The share of the frames in which bars a and b stand at one height.
inline double EqualShare(const std::vector<EqualizerFrame>& frames, int a, int b) {
    if (frames.empty()) return 0;
    size_t equal = 0;
    for (const EqualizerFrame& f : frames) equal += f.heights[size_t(a)] == f.heights[size_t(b)];
    return double(equal) / double(frames.size());
}

} // namespace testing_support
