// The equalizer scene on a fresh PC with fixture track data: which bars a
// step's notes lift and how far, how they sink, how the scene ends, and
// that every shown frame is the picture with six well-formed bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "assets.h"
#include "music/music.h"
#include "pc/machine.h"
#include "scenes/scenes.h"
#include "vga/video.h"

namespace {

constexpr int Width = 320;
constexpr int BarLefts[6] = {45, 73, 101, 129, 157, 185};
constexpr int SweepTop = 84, Foot = 144;
constexpr int TileW = 26, TileH = 18, ModelLeft = 100, ModelTop = 100;
// Music fade-in, picture fade-in and fade-out, in frames.
constexpr int64_t SceneFramesWithoutLoop = 101 + 64 + 64;

using Heights = std::array<int, 6>;

// The picture as its decoder draws it, worked out on a PC of its own.
struct Picture {
    std::vector<uint8_t> pixels;
    uint8_t tile[TileH][TileW];
    int firstInkRow; // the tile's first row that is not all background
};

Picture DecodeEqualizerPicture() {
    pc::Machine machine;
    std::memcpy(WorkBuffer, assets::EqualizerPicture, sizeof assets::EqualizerPicture);
    DecodePicture();
    Picture picture{std::vector<uint8_t>(Screen, Screen + 64000), {}, TileH};
    for (int r = 0; r < TileH; ++r)
        for (int c = 0; c < TileW; ++c) {
            uint8_t& pixel = picture.pixels[size_t((ModelTop + r) * Width + ModelLeft + c)];
            picture.tile[r][c] = pixel;
            pixel = 255;
            if (picture.tile[r][c] != 255) picture.firstInkRow = std::min(picture.firstInkRow, r);
        }
    return picture;
}

const Picture& EqualizerPicture() {
    static const Picture picture = DecodeEqualizerPicture();
    return picture;
}

// The picture without its tile model, with each bar a tile whose top row
// is at 127 - h and the tile's bottom row repeated down to the foot.
std::vector<uint8_t> ExpectedScreen(const Heights& heights) {
    const Picture& picture = EqualizerPicture();
    std::vector<uint8_t> screen = picture.pixels;
    for (int b = 0; b < 6; ++b) {
        int top = 127 - heights[size_t(b)];
        for (int row = top; row <= Foot; ++row)
            std::memcpy(&screen[size_t(row * Width + BarLefts[b])],
                        picture.tile[std::min(row - top, TileH - 1)], TileW);
    }
    return screen;
}

// The bar heights a screen shows, if it shows exactly the picture with
// six bars; nothing for any other screen.
std::optional<Heights> ShownHeights(const uint8_t* screen) {
    Heights heights{};
    for (int b = 0; b < 6; ++b) {
        int top = Foot + 1;
        for (int row = SweepTop; row <= Foot && top > Foot; ++row)
            for (int c = 0; c < TileW; ++c)
                if (screen[row * Width + BarLefts[b] + c] != 255) top = row;
        heights[size_t(b)] = 127 + EqualizerPicture().firstInkRow - top;
        if (heights[size_t(b)] < 0 || heights[size_t(b)] > 43) return std::nullopt;
    }
    if (std::memcmp(ExpectedScreen(heights).data(), screen, 64000) != 0) return std::nullopt;
    return heights;
}

bool PaletteIsBlack(const pc::Machine& machine) {
    for (uint8_t component : machine.vga().dac())
        if (component) return false;
    return true;
}

// The timer tick of these tests: it moves SongPos along a script of
// positions (one per tick) and counts the changes, but only after
// `fromFrame`, so a scene that misses its Esc still ends.
struct TickScript {
    std::vector<uint16_t> positions;
    size_t next = 0;
    int64_t fromFrame = 0;
    int changes = 0;
};
TickScript script;

void ScriptedTick() {
    if (pc::Machine::Current().frame() < script.fromFrame || script.next >= script.positions.size())
        return;
    uint16_t position = script.positions[script.next++];
    if (position != SongPos) ++script.changes;
    SongPos = position;
}

struct Frame {
    int64_t number;
    bool black;
    std::optional<Heights> heights;
};

class Recorder : public pc::MachineObserver {
  public:
    std::vector<Frame> frames;
    std::vector<std::pair<int64_t, uint8_t>> keys;
    void onRetrace(pc::Machine& machine, int64_t frame) override {
        for (auto [when, key] : keys)
            if (when == frame) machine.keyboard().push(key);
        bool black = PaletteIsBlack(machine);
        frames.push_back({frame, black, black ? std::nullopt : ShownHeights(Screen)});
    }
};

class Equalizer : public ::testing::Test {
  protected:
    void SetUp() override {
        EqualizerPicture();
        pc::SetVideoMode(0x13);
        for (int i = 0; i < 256; ++i) SetColor(uint8_t(i), 0, 0, 0);
        std::memset(Tracks, 0, sizeof Tracks);
        SongPos = 7;
        script = TickScript{};
        pc::SetInterruptVector(pc::TimerTickVector, ScriptedTick);
        machine.setObserver(&recorder);
    }
    void TearDown() override { machine.setObserver(nullptr); }

    // Runs the scene and returns the number of frames it took.
    int64_t RunScene() {
        int64_t start = machine.frame();
        EqualizerScene();
        return machine.frame() - start;
    }
    // Positions that move on by one a tick, from `start`.
    static std::vector<uint16_t> Counting(uint16_t start, int count) {
        std::vector<uint16_t> positions;
        for (int i = 1; i <= count; ++i) positions.push_back(uint16_t(start + i));
        return positions;
    }
    // The frames from the first with the picture shown.
    std::vector<Frame> ShownFrames() const {
        std::vector<Frame> shown;
        for (const Frame& f : recorder.frames)
            if (!f.black || !shown.empty()) shown.push_back(f);
        return shown;
    }

    pc::Machine machine;
    Recorder recorder;
};

TEST_F(Equalizer, EveryShownFrameIsThePictureWithBarsAndNeverTheTileModel) {
    Tracks[0][8] = 40; // one lift on the way, so bars are seen growing too
    script.positions = Counting(7, 700);
    RunScene();
    std::vector<Frame> shown = ShownFrames();
    ASSERT_GT(shown.size(), 1000u);
    for (const Frame& f : shown) {
        if (f.black) continue;
        ASSERT_TRUE(f.heights) << "frame " << f.number << " is not the picture with six bars";
    }
}

TEST_F(Equalizer, WithoutNotesEveryBarSinksToTheGroundAndStays) {
    script.positions = Counting(7, 700);
    RunScene();
    std::vector<Frame> shown = ShownFrames();
    for (int b = 0; b < 6; ++b) {
        std::vector<int> seen;
        for (const Frame& f : shown)
            if (f.heights) seen.push_back((*f.heights)[size_t(b)]);
        ASSERT_GT(seen.size(), 1000u);
        // Stamped at 0 for the fade-in, then drawn from level 29 down.
        size_t peak = size_t(std::max_element(seen.begin(), seen.end()) - seen.begin());
        EXPECT_GE(seen[peak], 1) << "bar " << b + 1;
        EXPECT_LE(seen[peak], 5) << "bar " << b + 1;
        for (size_t i = peak + 1; i < seen.size(); ++i)
            ASSERT_LE(seen[i], seen[i - 1]) << "bar " << b + 1 << " rose without a note";
        EXPECT_EQ(seen.back(), 0) << "bar " << b + 1;
        EXPECT_GT(std::count(seen.begin(), seen.end(), 0), ptrdiff_t(seen.size() * 9 / 10))
            << "bar " << b + 1 << " did not stay on the ground";
    }
}

// One step's track bytes and the bar heights after the one pass that
// reads the Esc pressed during a fade.
struct FirstPassCase {
    const char* name;
    int64_t escFrame; // during the music fade-in (1 to 101) or the picture's
    std::vector<std::pair<int, uint8_t>> bytes; // track (1 to 11), byte at SongPos
    Heights heights;
};

void PrintTo(const FirstPassCase& c, std::ostream* os) {
    *os << c.name;
}

// One note on track 1, read by the pass after an Esc in the music fade-in.
FirstPassCase OneNote(const char* name, uint8_t note, Heights heights) {
    return {name, 20, {{1, note}}, heights};
}

class EqualizerFirstPass : public Equalizer, public ::testing::WithParamInterface<FirstPassCase> {};

TEST_P(EqualizerFirstPass, LiftsEachBarInRangeOnceAndEndsAfterThePass) {
    const FirstPassCase& c = GetParam();
    for (auto [track, byte] : c.bytes) {
        Tracks[track - 1][SongPos] = byte;
        Tracks[track - 1][SongPos + 1] = 60; // the next step must not be read
    }
    recorder.keys = {{machine.frame() + c.escFrame, EscKey}};
    script.fromFrame = machine.frame() + 400;
    script.positions = Counting(7, 600);
    EXPECT_EQ(RunScene(), SceneFramesWithoutLoop);
    EXPECT_EQ(ShownHeights(Screen), std::optional<Heights>(c.heights));
}

// An unlifted bar shows level 29 (height 5), a lifted one 30 + 160 - 1
// (height 37); a bar is lifted once however many tracks name its range.
INSTANTIATE_TEST_SUITE_P(
    Cases, EqualizerFirstPass,
    ::testing::Values(
        FirstPassCase{"NoNotes", 20, {}, {5, 5, 5, 5, 5, 5}},
        FirstPassCase{"NoteFortyLiftsThreeBars", 20, {{1, 40}}, {37, 37, 37, 5, 5, 5}},
        FirstPassCase{"ElevenTracksOneBar",
                      20,
                      {{1, 47},
                       {2, 48},
                       {3, 46},
                       {4, 49},
                       {5, 47},
                       {6, 47},
                       {7, 48},
                       {8, 175},
                       {9, 47},
                       {10, 176},
                       {11, 49}},
                      {5, 5, 37, 5, 5, 5}},
        FirstPassCase{"KeyOffByteOnADrumTrack", 150, {{10, 127 + 70}}, {5, 5, 5, 5, 37, 37}},
        FirstPassCase{"RangeEnds", 150, {{6, 12}, {11, 107}, {3, 65}}, {37, 5, 5, 37, 37, 37}},
        FirstPassCase{
            "NoPitchNoLift", 20, {{1, 127}, {2, 11}, {3, 108}, {4, 127 + 11}}, {5, 5, 5, 5, 5, 5}},
        // Each end of a range where another range begins or ends, and the
        // note beyond it.
        OneNote("Note24", 24, {37, 5, 5, 5, 5, 5}), OneNote("Note25", 25, {37, 37, 5, 5, 5, 5}),
        OneNote("Note39", 39, {37, 37, 5, 5, 5, 5}), OneNote("Note41", 41, {5, 37, 37, 5, 5, 5}),
        OneNote("Note45", 45, {5, 37, 37, 5, 5, 5}), OneNote("Note46", 46, {5, 5, 37, 5, 5, 5}),
        OneNote("Note49", 49, {5, 5, 37, 5, 5, 5}), OneNote("Note50", 50, {5, 5, 37, 37, 5, 5}),
        OneNote("Note55", 55, {5, 5, 37, 37, 5, 5}), OneNote("Note56", 56, {5, 5, 5, 37, 5, 5}),
        OneNote("Note64", 64, {5, 5, 5, 37, 5, 5}), OneNote("Note66", 66, {5, 5, 5, 5, 37, 5}),
        OneNote("Note69", 69, {5, 5, 5, 5, 37, 5}), OneNote("Note80", 80, {5, 5, 5, 5, 37, 37}),
        OneNote("Note81", 81, {5, 5, 5, 5, 5, 37})),
    [](const ::testing::TestParamInfo<FirstPassCase>& info) { return info.param.name; });

TEST_F(Equalizer, AHeldNoteLiftsItsBarAgainOnlyOnceItIsBelowSixty) {
    Tracks[0][SongPos] = 20; // bar 1 only, for as long as the step lasts
    recorder.keys = {{machine.frame() + 1000, EscKey}};
    script.fromFrame = machine.frame() + 1100;
    script.positions = Counting(7, 600);
    RunScene();
    std::vector<int> seen;
    for (const Frame& f : ShownFrames())
        if (f.heights && (!seen.empty() || (*f.heights)[0] > 0)) seen.push_back((*f.heights)[0]);
    ASSERT_GT(seen.size(), 500u);
    // Level 59 lifts to 219 and sinks a level a pass: between frames a bar
    // moves by a few levels, so it shows heights 11 to 43, rising only from
    // the bottom of that span to its top.
    int rises = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        ASSERT_GE(seen[i], 11) << "frame " << i;
        ASSERT_LE(seen[i], 43) << "frame " << i;
        if (i > 0 && seen[i] > seen[i - 1]) {
            ++rises;
            EXPECT_LE(seen[i - 1], 13) << "lifted at level 60 or more, frame " << i;
            EXPECT_GE(seen[i], 41) << "frame " << i;
        }
    }
    EXPECT_GE(rises, 20);
}

TEST_F(Equalizer, EndsAfterFiveHundredChangesOfThePositionWithAJumpAndAWrapAsOneEach) {
    // Song A's own moves: up to the jump point, the loop tail, the wrap,
    // and some ticks that leave the position as it was.
    // The position stands still through the fades before the loop.
    SongPos = 1490;
    std::vector<uint16_t> positions(100, 1490);
    for (uint16_t p = 1491; p <= 1512; ++p) positions.push_back(p);
    for (uint16_t p = 1585; p <= 1607; ++p) positions.push_back(p);
    for (uint16_t p = 0; positions.size() < 900; ++p) {
        positions.push_back(p);
        if (p % 7 == 0) positions.push_back(p);
    }
    script.positions = positions;
    int changesAtLastPaletteWrite = 0;
    std::optional<int> changesAtFadeOut;
    machine.setPortTrace([&](const pc::PortAccess& access) {
        if (access.write && access.port == 0x3C9 && !changesAtFadeOut)
            changesAtLastPaletteWrite = script.changes;
        if (access.write && access.port == 0x3C7 && !changesAtFadeOut)
            changesAtFadeOut = script.changes;
    });
    RunScene();
    machine.setPortTrace(nullptr);
    ASSERT_TRUE(changesAtFadeOut);
    EXPECT_EQ(*changesAtFadeOut - changesAtLastPaletteWrite, 500);
    // Every change, the jump and the wrap among them, fell into the loop.
    EXPECT_EQ(changesAtLastPaletteWrite, 0);
}

} // namespace
