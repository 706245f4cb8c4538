// The equalizer: six bars of stacked snow-capped tiles standing on a snowy
// picture. Each bar jumps up when song A sounds a note in its range at the
// current step and sinks back one level a pass. The loop reads the track
// bytes itself while the timer tick plays the song, and runs unpaced.
#include <cstring>

#include "assets.h"
#include "music/music.h"
#include "scenes/scenes.h"
#include "vga/video.h"

uint8_t BarTile[BarTileHeight][BarTileWidth];

namespace {

constexpr int ModelLeft = BarTileLeft, ModelTop = BarTileTop; // where the picture holds the tile
constexpr uint8_t Background = EqualizerBackground;
constexpr uint8_t StartLevel = 30;
constexpr uint16_t ChangesToEnd = 500;

// The processor time of one pass on a 386 at 20 to 25 MHz with an ISA VGA
// card. The pass's cost is its tile stamps: every bar is redrawn at least
// once, and a sinking bar changes height every fifth pass, so about 6.5
// stamps of 18 x 26 bytes, some 3000 bytes moved into video memory a pass.
// Such a card takes a byte write in about half a microsecond, which makes
// 1.5 ms; the lift's 66 range tests over the 11 track bytes and the
// bookkeeping add some 0.1 ms. At 1.6 ms a lifted bar falls back below
// the lift threshold in 101 to 160 passes (from 160 + 0 up to 160 + 59),
// 0.16 to 0.26 seconds, three to five song steps: it jumps visibly with
// each note and sinks back smoothly, a row every eight milliseconds.
constexpr uint32_t PassMicroseconds = 1600;

// The scene's state: each bar's level and the level it was last drawn at,
// the last song position seen with the count of its changes, and Esc.
uint8_t level[BarCount];
uint8_t drawn[BarCount];
uint16_t lastPosition;
uint16_t changeCount;
bool escapeFlag;

// Takes the tile model out of the picture and clears its place, so the
// model is gone before the picture fades in.
void CutTile() {
    for (int row = 0; row < BarTileHeight; ++row) {
        uint8_t* pixels = Screen + (ModelTop + row) * ScreenWidth + ModelLeft;
        std::memcpy(BarTile[row], pixels, BarTileWidth);
        std::memset(pixels, Background, BarTileWidth);
    }
}

void StampBar(int bar, int height) {
    uint8_t* top = Screen + (TopAtHeightZero - height) * ScreenWidth + EqualizerBars[bar].left;
    for (int row = 0; row < BarTileHeight; ++row)
        std::memcpy(top + row * ScreenWidth, BarTile[row], BarTileWidth);
}

void ResetBars() {
    for (int bar = 0; bar < BarCount; ++bar) {
        level[bar] = StartLevel;
        drawn[bar] = 0;
        StampBar(bar, 0);
    }
}

// Every bar whose range holds the note is lifted, once a pass at most:
// after a lift it is no longer below the threshold.
void LiftForNote(int note) {
    for (int bar = 0; bar < BarCount; ++bar)
        if (note >= EqualizerBars[bar].lowNote && note <= EqualizerBars[bar].highNote &&
            level[bar] < LiftBelow)
            level[bar] = uint8_t(level[bar] + Lift);
}

// The position is read afresh for each track: the tick may move it
// between two tracks, and nothing depends on one pass seeing one step.
void LiftBars() {
    for (int track = 0; track < TrackCount; ++track) {
        uint8_t value = Tracks[track][SongPos];
        LiftForNote(NoteOf(value));
    }
}

void SinkBars() {
    for (int bar = 0; bar < BarCount; ++bar)
        if (level[bar] > 0) --level[bar];
}

// Stamps from the old height to the new one, both included. Growing, each
// stamp lays the tile one row higher over the stem of the last; shrinking,
// each covers the last but its top row, which is background.
void DrawBars() {
    for (int bar = 0; bar < BarCount; ++bar) {
        int from = drawn[bar] / LevelsPerRow;
        int to = level[bar] / LevelsPerRow;
        int step = to >= from ? 1 : -1;
        for (int height = from; height != to + step; height += step) StampBar(bar, height);
        drawn[bar] = level[bar];
    }
}

// A loop jump or a wrap of the position is one change like any other.
void CountSongSteps() {
    uint16_t position = SongPos;
    if (position != lastPosition) ++changeCount;
    lastPosition = position;
    if (changeCount >= ChangesToEnd) escapeFlag = true;
}

} // namespace

void EqualizerScene() {
    FadeInMusic(); // over the black screen the previous scene left
    BlackOutColors(0, 255);
    std::memcpy(WorkBuffer, assets::EqualizerPicture, sizeof assets::EqualizerPicture);
    DecodePicture();
    LoadTargetPalette();
    CutTile();
    ResetBars();
    FadeIn(63, 0, 255);
    lastPosition = SongPos;
    changeCount = 0;
    escapeFlag = false;
    while (!escapeFlag) {
        LiftBars();
        SinkBars();
        DrawBars();
        pc::ChargeProcessorTime(PassMicroseconds);
        if (PollEscape()) escapeFlag = true;
        CountSongSteps();
    }
    FadeOut(63, 0, 255);
}
