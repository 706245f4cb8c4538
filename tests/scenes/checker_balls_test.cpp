// The checkered balls on a fresh PC: the tables and values of the palette
// animation, the entries it leaves to the picture, and how the scene ends
// with song B or with Esc.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "assets.h"
#include "music/music.h"
#include "scenes/scenes.h"
#include "test_machine.h"
#include "vga/video.h"

using namespace testing_support;

namespace {

constexpr int FadeFrames = 64;
constexpr int SongFrames = 864 * 4; // song B with FinaleFlag set, a step every fourth frame

TEST(BallTables, HoldTheRidgeRoundedHalfAwayFromZero) {
    BuildBallTables();
    EXPECT_EQ(std::vector<int>(StripeLevel, StripeLevel + 4), (std::vector<int>{0, 96, 192, 288}));
    constexpr int RidgeAt[][2] = {{55, 63}, {0, 1},   {111, 0}, {51, 58},
                                  {47, 54}, {59, 58}, {54, 62}, {43, 49}};
    for (const auto& r : RidgeAt) EXPECT_EQ(Ridge[r[0]], r[1]) << "Ridge[" << r[0] << "]";
    constexpr int ScaledAt[][2] = {{55, 288}, {0, 5}, {111, 0}, {51, 265}};
    for (const auto& r : ScaledAt)
        EXPECT_EQ(RidgeScaled[r[0]], r[1]) << "RidgeScaled[" << r[0] << "]";
    EXPECT_EQ(std::vector<int>(StripeClass, StripeClass + 16),
              (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 3, 3, 2}));
}

class BallPaletteTest : public testing::Test {
  protected:
    void SetUp() override {
        BuildBallTables();
        for (int i = 0; i < 256; ++i) SetColor(uint8_t(i), 11, 22, 33);
    }
    const uint8_t* Dac(int entry) const { return machine.vga().dac().data() + 3 * entry; }
    static bool Animated(int entry) { return entry >= 16 && entry <= 239; }
    pc::Machine machine;
};

TEST_F(BallPaletteTest, BlueIsZeroEverywhereAtCycle55AndRedAtMostOneAtCycle111) {
    AnimateBalls(55);
    for (int e = 16; e <= 239; ++e) EXPECT_EQ(Dac(e)[2], 0) << "entry " << e;
    AnimateBalls(111);
    for (int e = 16; e <= 239; ++e) EXPECT_LE(Dac(e)[0], 1) << "entry " << e;
}

TEST_F(BallPaletteTest, EveryCycleWritesSixBitLevelsToTheBallEntriesOnly) {
    for (int c = 0; c < 112; ++c) {
        AnimateBalls(int16_t(c));
        for (int e = 0; e < 256; ++e)
            for (int k = 0; k < 3; ++k) {
                if (Animated(e))
                    ASSERT_LE(Dac(e)[k], 63) << "cycle " << c << " entry " << e;
                else
                    ASSERT_EQ(Dac(e)[k], 11 * (k + 1)) << "cycle " << c << " entry " << e;
            }
    }
}

TEST_F(BallPaletteTest, TheSecondRangeRunsHalfAStripePeriodBehindTheFirst) {
    // green[c][e]: the green of entry e at cycle c, which only the stripe
    // class and the position set.
    std::vector<std::array<uint8_t, 256>> green, red;
    for (int c = 0; c < 40; ++c) {
        AnimateBalls(int16_t(c));
        std::array<uint8_t, 256> g{}, r{};
        for (int e = 0; e < 256; ++e) g[size_t(e)] = Dac(e)[1], r[size_t(e)] = Dac(e)[0];
        green.push_back(g);
        red.push_back(r);
    }
    for (int i = 0; i < 112; ++i)
        for (int c = 0; c < 24; ++c) {
            ASSERT_EQ(green[size_t(c)][size_t(16 + i)], green[size_t(c + 16)][size_t(16 + i)])
                << "a square comes round every 16 frames, position " << i;
            ASSERT_EQ(green[size_t(c)][size_t(128 + i)], green[size_t(c + 8)][size_t(16 + i)])
                << "the next band is 8 frames behind, position " << i;
            ASSERT_EQ(red[size_t(c)][size_t(128 + i)], red[size_t(c)][size_t(16 + i)]) << i;
        }
    // Position 55 at the ridge: classes 1, 0 (x6), 1, 2, 3 (x6), 2 as the cycle runs.
    std::vector<int> classes;
    for (int c = 0; c < 16; ++c)
        classes.push_back(green[size_t((c + 112 - 55 % 16) % 16)][16 + 55] / 21);
    EXPECT_EQ(classes, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 3, 3, 2}));
}

// The whole scene with song B loaded, as the driver leaves it.
class CheckerBallsTest : public testing::Test {
  protected:
    void SetUp() override {
        pc::SetVideoMode(0x13);
        LoadSongB();
        SetupInstruments();
        machine.setObserver(&recorder);
        machine.opl().setWriteSink([this](pc::Time, uint8_t reg, uint8_t) {
            int64_t frame = machine.frame() - start;
            if (reg == 0xBD) musicSteps.push_back(frame);
            if (reg >= 0x40 && reg <= 0x55) levelWrites.push_back(frame);
        });
        recorder.atRetrace = [this](pc::Machine&, int64_t frame) {
            if (frame - start == escAt) machine.keyboard().push(EscKey);
            if (watch) watch(frame - start);
        };
    }
    int64_t Run(int64_t esc = -1) {
        escAt = esc;
        start = machine.frame();
        CheckerBallsScene();
        return machine.frame() - start;
    }
    const uint8_t* Dac(int entry) const { return machine.vga().dac().data() + 3 * entry; }

    pc::Machine machine;
    Recorder recorder;
    int64_t start = 0, escAt = -1;
    std::function<void(int64_t)> watch;
    std::vector<int64_t> musicSteps, levelWrites; // frames of song steps and of level writes
};

TEST_F(CheckerBallsTest, SongBEndingFadesOnlyThePictureAndLeavesTheVolume) {
    int frozen = 0, blueless = 0, redless = 0;
    watch = [&](int64_t frame) {
        // A song that does not end would keep the scene running: Esc stops it late.
        if (frame == 2 * SongFrames) machine.keyboard().push(EscKey);
        int64_t loop = frame - FadeFrames; // the loop frame shows cycle loop mod 112
        if (loop < 1 || loop > SongFrames) return;
        for (int e = 0; e < 256; ++e) {
            if (e >= 16 && e <= 239) continue;
            for (int k = 0; k < 3; ++k) ASSERT_EQ(Dac(e)[k], assets::BallsPicture[3 * e + k]) << e;
        }
        ++frozen;
        if (loop % 112 == 55) {
            for (int e = 16; e <= 239; ++e) ASSERT_EQ(Dac(e)[2], 0) << "entry " << e;
            ++blueless;
        }
        if (loop % 112 == 111) {
            for (int e = 16; e <= 239; ++e) ASSERT_LE(Dac(e)[0], 1) << "entry " << e;
            ++redless;
        }
    };
    EXPECT_EQ(Run(), FadeFrames + SongFrames + FadeFrames);
    EXPECT_EQ(frozen, SongFrames);
    EXPECT_EQ(blueless, SongFrames / 112 + (SongFrames % 112 >= 55));
    EXPECT_EQ(redless, SongFrames / 112);
    EXPECT_EQ(SongEnded, 1);
    EXPECT_EQ(FinaleFlag, 1);
    // A step on every fourth loop frame, the first on the fourth, none in the fades.
    ASSERT_EQ(musicSteps.size(), 864u);
    for (size_t n = 0; n < musicSteps.size(); ++n)
        ASSERT_EQ(musicSteps[n], FadeFrames + 4 * int64_t(n + 1) - 1) << "step " << n;
    EXPECT_TRUE(levelWrites.empty());
    for (int k = 0; k < 768; ++k) ASSERT_EQ(machine.vga().dac()[size_t(k)], 0);
}

TEST_F(CheckerBallsTest, TheFadeInEndsOnTheFirstFramesPalette) {
    std::array<uint8_t, 768> fadedIn{}, first{};
    watch = [&](int64_t frame) {
        if (frame == FadeFrames) fadedIn = machine.vga().dac();
        if (frame == FadeFrames + 1) first = machine.vga().dac();
    };
    Run(FadeFrames + 3);
    // The fade's next-to-last step shows 62/63 of what the first loop frame
    // shows: the fade-in went towards the palette of cycle 1.
    for (size_t k = 0; k < 768; ++k)
        ASSERT_EQ(fadedIn[k], int(std::lround(62.0 * first[k] / 63))) << "component " << k;
    EXPECT_NE(first, (std::array<uint8_t, 768>{}));
}

// Esc read in loop frame n: the scene leaves on the next frame with a music
// step (n rounded up to a multiple of four) and fades picture and music
// together, its own steps keeping four frames apart.
TEST_F(CheckerBallsTest, AfterEscTheSceneLeavesOnAStepFrameAndFadesPictureAndMusic) {
    for (int64_t n : {400, 401, 402, 403}) {
        musicSteps.clear();
        levelWrites.clear();
        ASSERT_EQ(SongEnded, 0);
        int64_t leave = (n + 3) / 4 * 4;
        EXPECT_EQ(Run(FadeFrames + n), FadeFrames + leave + 101) << "Esc in frame " << n;
        ASSERT_FALSE(musicSteps.empty());
        for (size_t k = 1; k < musicSteps.size(); ++k)
            ASSERT_EQ(musicSteps[k] - musicSteps[k - 1], 4) << "Esc in frame " << n;
        EXPECT_EQ(musicSteps.size(), size_t(leave / 4 + 25)) << "Esc in frame " << n;
        // The volume goes from 100 to 0 in the fade's 101 frames.
        EXPECT_EQ(levelWrites.front(), FadeFrames + leave + 1);
        EXPECT_EQ(levelWrites.back(), FadeFrames + leave + 101);
        for (int k = 0; k < 768; ++k) ASSERT_EQ(machine.vga().dac()[size_t(k)], 0);
        LoadSongB(); // the scene set FinaleFlag; the driver reloads the song
    }
}

} // namespace
