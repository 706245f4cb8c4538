// The sprite bounce on a fresh PC: how long it runs with and without Esc,
// the logo's palette level, DrawSprite's pixel rules, the sine table and the
// cells the sprite shows over one turn of its path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "music/music.h"
#include "scenes/scenes.h"
#include "test_machine.h"
#include "vga/video.h"

using namespace testing_support;

namespace {

// The music fade-in (101 frames) and the picture's fade-in (64 frames)
// come before the first frame of the loop.
constexpr int SetUpFrames = 101 + 64;

class SpriteBounceTest : public testing::Test {
  protected:
    void SetUp() override {
        pc::SetVideoMode(0x13);
        SetupInstruments();
        machine.setObserver(&recorder);
        recorder.atRetrace = [this](pc::Machine&, int64_t frame) {
            int64_t loopFrame = frame - start - SetUpFrames;
            // A key that arrives at the retrace ending frame n - 1 is read in frame n.
            if (escFrame > 0 && loopFrame == escFrame - 1) machine.keyboard().push(EscKey);
            if (loopFrame == 0 && beforeLoop) beforeLoop();
            if (loopFrame >= 1) levels[loopFrame] = MixLevel;
            if (watch && loopFrame >= 1) watch(loopFrame);
        };
    }
    // Runs the scene with Esc read in loop frame `esc` (none when 0);
    // returns the number of loop frames it ran.
    int64_t Run(int64_t esc = 0) {
        escFrame = esc;
        start = machine.frame();
        SpriteBounceScene();
        return machine.frame() - start - SetUpFrames;
    }
    const uint8_t* Dac(int entry) const { return machine.vga().dac().data() + 3 * entry; }

    pc::Machine machine;
    Recorder recorder;
    int64_t start = 0, escFrame = 0;
    std::map<int64_t, uint8_t> levels; // MixLevel after each loop frame
    std::function<void(int64_t)> watch;
    std::function<void()> beforeLoop; // at the set-up's last retrace, the cells cut out
};

TEST_F(SpriteBounceTest, WithoutEscTheLogoFadesInHalfwayAndOutAgainInNineteenHundredTwentyFrames) {
    uint8_t halfWay[768] = {};
    watch = [&](int64_t frame) {
        if (frame == 1200) std::memcpy(halfWay, Dac(0), 768);
    };
    ASSERT_EQ(Run(), 1600 + 320);
    const std::map<int64_t, int> expected = {{1, 63},    {599, 63},  {600, 62},  {609, 62},
                                             {610, 61},  {919, 31},  {920, 30},  {1599, 30},
                                             {1600, 31}, {1910, 62}, {1919, 62}, {1920, 63}};
    for (auto [frame, level] : expected) EXPECT_EQ(levels[frame], level) << "frame " << frame;
    for (int64_t f = 2; f <= 1920; ++f)
        if (f % 10 != 0) {
            ASSERT_EQ(levels[f], levels[f - 1]) << "changed between palette frames at " << f;
        }
    // Entry 9 is white in the logo palette and black in the sprite palette:
    // at level 30 it shows 63 + (30 x -256) / 256.
    ASSERT_EQ(LogoPalette.red[9], 63);
    ASSERT_EQ(SpritePalette.red[9], 0);
    EXPECT_EQ(halfWay[27], 33);
    // Every component at level 30: the logo's plus 30 x delta, shifted right
    // by 8 (rounding down), with delta = (sprite - logo) x 256 / 63 toward zero.
    const uint8_t* logo[3] = {LogoPalette.red, LogoPalette.green, LogoPalette.blue};
    const uint8_t* sprite[3] = {SpritePalette.red, SpritePalette.green, SpritePalette.blue};
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) {
            int delta = (sprite[c][i] - logo[c][i]) * 256 / 63;
            int mixed = logo[c][i] + int(std::floor(30 * delta / 256.0));
            EXPECT_EQ(halfWay[3 * i + c], mixed) << "entry " << i << " component " << c;
        }
    // At level 63 the screen shows the sprite palette to within one step.
    for (int i = 0; i < 256; ++i) {
        EXPECT_LE(std::abs(Dac(i)[0] - SpritePalette.red[i]), 1) << i;
        EXPECT_LE(std::abs(Dac(i)[1] - SpritePalette.green[i]), 1) << i;
        EXPECT_LE(std::abs(Dac(i)[2] - SpritePalette.blue[i]), 1) << i;
    }
}

TEST_F(SpriteBounceTest, EscBeforeFrameSixHundredEndsTheSceneAtTheEndOfThatFrame) {
    for (int64_t esc : {1, 10, 355, 599}) {
        EXPECT_EQ(Run(esc), esc) << "Esc in frame " << esc;
        EXPECT_EQ(MixLevel, 63);
    }
}

// Esc while the level falls (from frame 600) or holds at 30 (from frame
// 920): it climbs back to 63 one step every tenth frame, then the scene ends.
struct ClimbCase {
    int64_t esc;
    int levelBefore; // after the frame before the one that reads Esc
    int64_t lastFrame;
};

TEST_F(SpriteBounceTest, EscWhileTheLogoIsShownClimbsBackToTheFullLevelFirst) {
    constexpr ClimbCase Cases[] = {
        {700, 53, 790},   // a palette frame: it already climbs there
        {705, 52, 810},   // the level fell at 700, climbs from 710 on
        {925, 30, 1250},  // held: 33 steps from 930 on
        {1200, 30, 1520}, // held, Esc in a palette frame
    };
    for (const ClimbCase& c : Cases) {
        levels.clear();
        EXPECT_EQ(Run(c.esc), c.lastFrame) << "Esc in frame " << c.esc;
        EXPECT_EQ(levels[c.esc - 1], c.levelBefore) << "Esc in frame " << c.esc;
        for (int64_t f = c.esc; f <= c.lastFrame; ++f)
            ASSERT_GE(levels[f], levels[f - 1]) << "falls after Esc at " << f;
        EXPECT_EQ(levels[c.lastFrame], 63);
        EXPECT_LT(levels[c.lastFrame - 1], 63);
    }
}

// DrawSprite over one cell of 24 x 24, the background copy and the screen.
class DrawSpriteTest : public testing::Test {
  protected:
    void SetUp() override {
        std::memset(StagingBuffer, 0, 5 * 576);
        std::memset(WorkBuffer, 0, 64000);
        std::memset(Screen, 77, 64000);
    }
    pc::Machine machine;
};

struct PixelCase {
    uint8_t sprite, background, opaque, shown;
};

TEST_F(DrawSpriteTest, EachCellValueMeetsTheBackgroundByTheRules) {
    constexpr PixelCase Cases[] = {
        {0, 12, 0, 77},   {0, 12, 1, 77}, // 0 skips: the screen keeps its pixel
        {255, 12, 0, 12}, {255, 3, 1, 3}, // 255 restores the background, also opaque
        {5, 0, 0, 5},     {5, 8, 0, 5},   // below 9 never blends
        {1, 8, 1, 1},     {1, 9, 0, 32},  // sprite colour 1 through the brightest shade
        {1, 16, 0, 39},   {8, 9, 0, 88},  // ... the darkest, colour 8 through shade 9
        {8, 16, 0, 95},   {4, 12, 0, 59}, // 32 + 8 x (s - 1) + (b - 9)
        {4, 12, 1, 4},    {8, 16, 1, 8},  // opaque: the sprite colour itself
    };
    for (const PixelCase& c : Cases) {
        StagingBuffer[2 * 576 + 3 * 24 + 5] = c.sprite; // cell 2, row 3, column 5
        int offset = (40 + 3) * 320 + 100 + 5;
        WorkBuffer[offset] = c.background;
        Screen[offset] = 77;
        DrawSprite(100, 40, 2, c.opaque);
        EXPECT_EQ(Screen[offset], c.shown) << "sprite " << int(c.sprite) << " over "
                                           << int(c.background) << " opaque " << int(c.opaque);
    }
}

TEST_F(DrawSpriteTest, PixelsOffTheScreenAreSkipped) {
    std::memset(StagingBuffer + 576, 3, 576); // cell 1, all sprite colour 3
    DrawSprite(-10, -20, 1, 1);
    DrawSprite(310, 190, 1, 1);
    int written = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            bool inside = (x < 14 && y < 4) || (x >= 310 && y >= 190);
            EXPECT_EQ(Screen[y * 320 + x], inside ? 3 : 77) << x << "," << y;
            written += Screen[y * 320 + x] == 3;
        }
    EXPECT_EQ(written, 14 * 4 + 10 * 10);
}

TEST(SineTable, HoldsTheFixedEntriesAndTruncatesTheRest) {
    BuildSineTable();
    constexpr int Fixed[][2] = {{0, 256},   {30, 384},  {90, 511}, {150, 384},
                                {180, 256}, {210, 128}, {270, 0},  {330, 127}};
    for (const auto& f : Fixed) EXPECT_EQ(SineTable[f[0]], f[1]) << "angle " << f[0];
    // 256 x sin(a) + 256 rounded toward zero: 1 degree gives 260.47, 45
    // gives 437.02, 225 gives 74.98, 359 gives 251.53.
    constexpr int Others[][2] = {{1, 260}, {45, 437}, {225, 74}, {359, 251}, {89, 511}, {271, 0}};
    for (const auto& o : Others) EXPECT_EQ(SineTable[o[0]], o[1]) << "angle " << o[0];
    EXPECT_EQ(*std::min_element(SineTable, SineTable + 360), 0);
    EXPECT_EQ(*std::max_element(SineTable, SineTable + 360), 511);
}

// The sprite is drawn without erasing first: each draw repaints its whole
// 24 x 24 square, which wipes the previous image only where the monogram
// keeps clear of the edges that the path's moves uncover. The largest cell
// moves down by up to 2 pixels a frame and by 1 up, left or right. Over the
// whole scene every frame must show the background outside the sprite's
// current square. Each case runs the scene with the committed cells, or
// with cell 0 replaced (from the second frame on) by a solid block that
// keeps the given margins inside the cell.
struct TrailCase {
    int top, bottom, left, right; // margins of cell 0's block; -1: the committed cell
    bool wiped;
};

TEST_F(SpriteBounceTest, EveryFrameWipesTheSpritesTrail) {
    constexpr TrailCase Cases[] = {
        {-1, -1, -1, -1, true}, // the committed cells
        {2, 1, 1, 1, true},     // 22 x 21, the largest that the moves allow
        {1, 1, 1, 1, false},    // the top row stays behind when it moves down 2
        {2, 0, 1, 1, false},    // the bottom row, when it moves up
        {2, 1, 0, 1, false},    // the left column, when it moves right
        {2, 1, 1, 0, false},    // the right column, when it moves left
    };
    for (const TrailCase& c : Cases) {
        int64_t firstTrail = 0;
        watch = [&](int64_t frame) {
            if (frame == 1 && c.top >= 0)
                for (int i = 0; i < 24; ++i)
                    for (int j = 0; j < 24; ++j) {
                        bool inside =
                            i >= c.top && i < 24 - c.bottom && j >= c.left && j < 24 - c.right;
                        StagingBuffer[i * 24 + j] = inside ? 1 : 255;
                    }
            int x = 248 - SineTable[swingAngle] * 100 / 256;
            int top = 138 - SineTable[bobAngle] * 40 / 256 - x / 6;
            for (int row = 0; row < 200 && firstTrail == 0; ++row) {
                const uint8_t* shown = Screen + row * 320;
                const uint8_t* background = WorkBuffer + row * 320;
                bool clean = row >= top && row < top + 24
                                 ? std::memcmp(shown, background, size_t(x)) == 0 &&
                                       std::memcmp(shown + x + 24, background + x + 24,
                                                   size_t(320 - x - 24)) == 0
                                 : std::memcmp(shown, background, 320) == 0;
                if (!clean) firstTrail = frame;
            }
        };
        ASSERT_EQ(Run(), 1600 + 320);
        if (c.wiped) {
            EXPECT_EQ(firstTrail, 0) << "margins " << c.top << " " << c.bottom << " " << c.left
                                     << " " << c.right << ": a trail in frame " << firstTrail;
        } else {
            EXPECT_GT(firstTrail, 0) << "margins " << c.top << " " << c.bottom << " " << c.left
                                     << " " << c.right << " leave no trail";
        }
    }
}

// Which cell the screen shows, from the size of the sprite's colours there:
// the sprite colours 1 to 8 themselves, or their blends 32 to 95.
struct ShownSprite {
    int cell = -1;
    bool blended = false;     // some pixel is a sprite colour seen through the logo
    bool overLogoRaw = false; // some raw sprite colour lies on a logo pixel
};

TEST_F(SpriteBounceTest, OverOneTurnTheSpriteGrowsInFrontAndShrinksBehindTheLogo) {
    std::vector<ShownSprite> shown;
    int widths[5] = {};
    watch = [&](int64_t frame) {
        if (frame == 1)
            for (int c = 0; c < 5; ++c) {
                int lo = 24, hi = -1;
                for (int i = 0; i < 576; ++i) {
                    uint8_t s = StagingBuffer[c * 576 + i];
                    if (s == 0 || s == 255) continue;
                    lo = std::min(lo, i % 24);
                    hi = std::max(hi, i % 24);
                }
                widths[c] = hi - lo + 1;
            }
        int lo = 320, hi = -1;
        ShownSprite sprite;
        for (int i = 0; i < 64000; ++i) {
            uint8_t v = Screen[i];
            bool raw = v >= 1 && v <= 8, blend = v >= 32 && v <= 95;
            if (!raw && !blend) continue;
            lo = std::min(lo, i % 320);
            hi = std::max(hi, i % 320);
            sprite.blended = sprite.blended || blend;
            sprite.overLogoRaw = sprite.overLogoRaw || (raw && WorkBuffer[i] >= 9);
        }
        sprite.cell = int(std::find(widths, widths + 5, hi - lo + 1) - widths);
        if (frame <= 720) shown.push_back(sprite);
    };
    Run(); // two turns of bobAngle, while the logo is still invisible
    ASSERT_EQ(shown.size(), 720u);
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b) ASSERT_NE(widths[a], widths[b]);
    // The cells in the order they appear, turn by turn.
    std::vector<int> order;
    for (const ShownSprite& s : shown)
        if (order.empty() || order.back() != s.cell) order.push_back(s.cell);
    EXPECT_EQ(order, (std::vector<int>{4, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4}));
    // Large cells go in front, small ones behind; the turning points show the logo both ways.
    bool crossed = false;
    for (const ShownSprite& s : shown) {
        EXPECT_FALSE(s.cell <= 1 && s.blended);
        EXPECT_FALSE(s.cell >= 3 && s.overLogoRaw);
        crossed = crossed || (s.cell >= 3 && s.blended);
    }
    EXPECT_TRUE(crossed) << "the small sprite never passed behind the logo";
}

// The path, seen through fixture cells put in place before the loop: a
// 24 x 24 square with a two-pixel border of background (the sprite moves at
// most two pixels a frame) around a solid 20 x 20 of sprite colour 3. In
// loop frame n the angles are swing (n + 1) / 2 and bob n (mod 360); the
// square's left column x = 248 - swing sine x 100 / 256 falls as the swing
// sine rises, and its top row, bob row 138 - bob sine x 40 / 256 less x / 6,
// rises to the right along the logo.
TEST_F(SpriteBounceTest, TheSpriteFollowsItsSlantedPathFromTheSineTable) {
    beforeLoop = [] {
        for (int c = 0; c < 5; ++c)
            for (int i = 0; i < 576; ++i) {
                int row = i / 24, column = i % 24;
                bool border = row < 2 || row > 21 || column < 2 || column > 21;
                StagingBuffer[c * 576 + i] = border ? 255 : 3;
            }
    };
    int checked = 0;
    watch = [&](int64_t frame) {
        int left = 320, right = -1, top = 200, bottom = -1, count = 0;
        for (int i = 0; i < 64000; ++i) {
            uint8_t v = Screen[i];
            if (!(v == 3 || (v >= 48 && v <= 55))) continue; // colour 3, plain or through the logo
            left = std::min(left, i % 320), right = std::max(right, i % 320);
            top = std::min(top, i / 320), bottom = std::max(bottom, i / 320);
            ++count;
        }
        int x = 248 - SineTable[(frame + 1) / 2 % 360] * 100 / 256;
        int y = 138 - SineTable[frame % 360] * 40 / 256 - x / 6;
        ASSERT_EQ(count, 20 * 20) << "frame " << frame;
        ASSERT_EQ(left, x + 2) << "frame " << frame;
        ASSERT_EQ(top, y + 2) << "frame " << frame;
        ASSERT_EQ(right - left, 19);
        ASSERT_EQ(bottom - top, 19);
        ++checked;
    };
    Run(599);
    EXPECT_EQ(checked, 599);
}

} // namespace
