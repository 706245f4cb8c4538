// The title scenes on the emulated PC with the real art, each started from
// the machine as the title sequence hands it over: frame counts, what each
// scene may touch, and what it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "assets.h"
#include "scenes/scenes.h"
#include "title_run.h"

using namespace title_testing;
using testing_support::Recorder;

namespace {

constexpr int W = 320;
// A parked flake (row 200) whose sway takes it left of column 0 shows at
// the end of row 199, as the sway is added to the linear offset.
constexpr int ParkedSwayFirst = 64000 - 9;

class TitleScenes : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { run = RunTitleSequence(5); }
    static inline TitleRun run;

    // A fresh machine showing what the scene `name` found, and frame
    // counting from there.
    void Start(const std::string& name) {
        // The previous case's check holds references into its own scope.
        recorder.atRetrace = nullptr;
        before = &run.at.at(name);
        before->restore();
        machine.setObserver(&recorder);
        startFrame = machine.frame();
    }
    // The snowfall is the show's first scene: it finds the globals as the
    // program was loaded.
    void StartSnowfall() {
        LoadProgram();
        Start("snowfall");
    }
    int64_t Frames() const { return machine.frame() - startFrame; }
    std::vector<uint8_t> ScreenNow() const { return std::vector<uint8_t>(Screen, Screen + 64000); }

    pc::Machine machine;
    Recorder recorder;
    const Snapshot* before = nullptr;
    int64_t startFrame = 0;
};

// Pixels of the screen that differ from `picture`.
std::vector<int> Changed(const std::vector<uint8_t>& picture) {
    std::vector<int> changed;
    for (int i = 0; i < 64000; ++i)
        if (Screen[i] != picture[size_t(i)]) changed.push_back(i);
    return changed;
}

// ---- Snowfall ----

TEST(SwayTable, HoldsTheSwayCurve) {
    pc::Machine machine;
    SnowfallScene(0);
    struct Entry {
        int angle, value;
    };
    for (Entry e : {Entry{0, 0}, Entry{30, 4}, Entry{45, 7}, Entry{60, 8}, Entry{90, 9},
                    Entry{135, 7}, Entry{150, 5}, Entry{180, 0}, Entry{210, -5}, Entry{225, -7},
                    Entry{270, -9}, Entry{300, -8}, Entry{330, -5}, Entry{359, 0}})
        EXPECT_EQ(SwayTable[e.angle], e.value) << e.angle << " degrees";
    for (int a = 0; a < 360; ++a) {
        EXPECT_LE(std::abs(SwayTable[a]), 9) << a;
        if (a < 180) {
            EXPECT_GE(SwayTable[a], 0) << a;
        } else if (a > 180) {
            EXPECT_LE(SwayTable[a], 0) << a;
        }
    }
}

TEST_F(TitleScenes, SnowfallShowsOnlyWhiteFlakesAndLeavesThePictureAsItFoundIt) {
    for (uint8_t count : {uint8_t(0), uint8_t(30), uint8_t(150)}) {
        SCOPED_TRACE(testing::Message() << count << " flakes");
        StartSnowfall();
        int most = 0, lowestRow = -1;
        bool foreign = false;
        recorder.atRetrace = [&](pc::Machine&, int64_t) {
            std::vector<int> changed = Changed(before->screen);
            most = std::max(most, int(changed.size()));
            for (int i : changed) {
                foreign |= Screen[i] != 255;
                if (i < ParkedSwayFirst) lowestRow = std::max(lowestRow, i / W);
            }
        };
        SnowfallScene(count);
        EXPECT_FALSE(foreign) << "a changed pixel that is not a flake";
        EXPECT_LE(most, count);
        EXPECT_EQ(ScreenNow(), before->screen);
        EXPECT_EQ(machine.vga().dac(), before->dac);
        if (count == 0) {
            EXPECT_EQ(Frames(), 1);
        } else {
            EXPECT_GT(most, count / 2) << "the flakes show";
            // The last fall limit is row 185: a falling flake shows one row past it
            // (two where it sways over the right edge) before it starts again.
            EXPECT_GE(lowestRow, 186);
            EXPECT_LE(lowestRow, 187);
            EXPECT_GT(Frames(), 1000) << "snow falls for 1000 frames";
            EXPECT_LE(Frames(), 1000 + 5 * 187) << "the slowest flake parks within 187 rows";
        }
    }
}

// The row of the highest flake on the screen, or 200 when none shows.
int HighestFlakeRow(const std::vector<uint8_t>& picture) {
    for (int i : Changed(picture))
        if (i < ParkedSwayFirst) return i / W;
    return 200;
}

// Esc parks each flake only when it passes its fall limit (row 165 at the
// least): the highest flake when Esc is read still has that far to fall, at
// most a row a frame (its pixel may show a row above its own).
TEST_F(TitleScenes, EscapeParksTheFlakesAtTheEndOfTheirFall) {
    StartSnowfall();
    int64_t lastBeforeEscape = 0;
    int highest = 200;
    recorder.atRetrace = [&](pc::Machine& m, int64_t frame) {
        if (frame == startFrame + 100) m.keyboard().push(EscKey);
        if (SnowEscape == 1) return;
        lastBeforeEscape = frame - startFrame;
        highest = HighestFlakeRow(before->screen);
    };
    SnowfallScene(150);
    EXPECT_EQ(SnowEscape, 1);
    ASSERT_LT(highest, 165) << "no flake high up when Esc was read";
    EXPECT_GE(Frames() - lastBeforeEscape, 165 - highest)
        << "flakes parked before their fall ended";
    EXPECT_LT(Frames(), 100 + 5 * 187);
    EXPECT_EQ(ScreenNow(), before->screen);
}

// Snow falls for 1000 frames: a flake that passes its fall limit on frame
// 1000 itself starts again at the top. Flake 1 falls a row every fifth
// frame and passes its limit (row 170) on reaching row 171; from row 142 it
// first does on frame 145, then, from the top, 855 frames later on frame
// 1000, and once more, parked at last, on frame 1855.
TEST_F(TitleScenes, AFlakePassingItsLimitOnFrame1000StartsAgainAtTheTop) {
    // The seed for which flake 1 starts on row 142 (its column is drawn
    // first). A machine of its own: making one clears the memory.
    uint32_t seed = 0;
    for (;; ++seed) {
        pc::Machine probe;
        probe.setRandomSeed(seed);
        pc::Randomize();
        pc::Random(320);
        if (pc::Random(180) == 142) break;
    }
    machine.setRandomSeed(seed);
    StartSnowfall();
    SnowfallScene(1);
    EXPECT_EQ(Frames(), 1855);
}

// The sway is added to the linear offset: a parked flake (row 200) whose x
// plus sway is below 0 shows at the end of row 199. Parked flakes draw a
// new column every frame, so over the clearing some of them do.
TEST_F(TitleScenes, AFlakeSwayingOverTheLeftEdgeShowsOnTheRowAbove) {
    StartSnowfall();
    int wrapped = 0;
    recorder.atRetrace = [&](pc::Machine&, int64_t) {
        for (int i : Changed(before->screen)) wrapped += i >= ParkedSwayFirst;
    };
    SnowfallScene(150);
    EXPECT_GT(wrapped, 0) << "no parked flake showed at the end of row 199";
}

// ---- Nightfall ----

// The day palette under a per-channel rule, as the DAC holds it.
std::array<uint8_t, 768> DayPaletteWhere(const std::array<uint8_t, 768>& day,
                                         const std::function<bool(int)>& quartered) {
    std::array<uint8_t, 768> p = day;
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            if (quartered(i)) p[size_t(3 * i + c)] = uint8_t(day[size_t(3 * i + c)] / 4);
    return p;
}

TEST_F(TitleScenes, NightfallTakes1024FramesThroughTheDuskRowsToNight) {
    Start("nightfall");
    std::map<int64_t, std::array<uint8_t, 768>> shown;
    recorder.atRetrace = [&](pc::Machine& m, int64_t frame) {
        shown[frame - startFrame] = m.vga().dac();
    };
    std::set<int> written;
    machine.setPortTrace([&](const pc::PortAccess& a) {
        if (a.write && a.port == 0x3C8) written.insert(a.value);
    });
    machine.keyboard().push(EscKey);
    NightfallScene();
    machine.setPortTrace(nullptr);
    EXPECT_EQ(Frames(), 1024);
    EXPECT_EQ(machine.keyboard().count(), 1) << "the scene reads no keys";
    EXPECT_EQ(ScreenNow(), before->screen);
    for (int i = 0; i < 256; ++i) {
        bool blended = (i >= 16 && i <= 47) || (i >= 64 && i <= 71) || i >= 128;
        EXPECT_EQ(written.count(i), blended ? 1u : 0u) << "entry " << i;
    }
    // The first frame of step 1 shows a falling channel one below the day
    // value and a rising one at the day value.
    for (int i = 0; i < 256; ++i) {
        for (int c = 0; c < 3; ++c) {
            int from = before->dac[size_t(3 * i + c)];
            int target = i >= 128 && i <= 156 ? assets::DuskSkyTable[87 + 3 * (i - 128) + c]
                         : c == 0             ? from
                                              : from / 2;
            bool blended = (i >= 16 && i <= 47) || (i >= 64 && i <= 71) || i >= 128;
            int expected = blended && from > target ? from - 1 : from;
            ASSERT_EQ(shown.at(2)[size_t(3 * i + c)], expected)
                << "entry " << i << " channel " << c;
        }
    }
    // At the end of steps 1 to 3 (shown at the next retrace) the sky is the
    // dusk row of that step.
    for (int k = 1; k <= 3; ++k)
        for (int j = 0; j < 29; ++j)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(shown.at(256 * k + 1)[size_t(3 * (128 + j) + c)],
                          assets::DuskSkyTable[87 * k + 3 * j + c])
                    << "step " << k << " sky entry " << 128 + j;
    auto landscape = [](int i) { return (i >= 16 && i <= 47) || (i >= 64 && i <= 71) || i >= 157; };
    std::array<uint8_t, 768> expected = DayPaletteWhere(before->dac, landscape);
    for (int i = 128 * 3; i < 157 * 3; ++i) expected[size_t(i)] = 0;
    EXPECT_EQ(machine.vga().dac(), expected);
}

// ---- Logo rise ----

TEST_F(TitleScenes, LogoRisesBehindTheMountainsIn116Retraces) {
    Start("logo-rise");
    std::set<int> touched;
    recorder.atRetrace = [&](pc::Machine&, int64_t) {
        for (int i : Changed(before->screen)) touched.insert(i);
    };
    LogoRiseScene();
    EXPECT_EQ(Frames(), 116);
    for (int i : touched) {
        ASSERT_EQ(before->screen[size_t(i)], 0) << "the logo covered a non-sky pixel " << i;
        ASSERT_GE(i % W, 22);
        ASSERT_LE(i % W, 283);
        ASSERT_LT(i, 119 * W);
    }
    for (int y = 0; y < 69 && 40 + y < 75; ++y)
        for (int x = 0; x < 262; ++x)
            ASSERT_EQ(Screen[(40 + y) * W + 22 + x], LogoImage[y * 262 + x]) << x << "," << y;
    for (int r = 75; r <= 108; ++r)
        for (int x = 0; x < 262; ++x)
            if (before->screen[size_t(r * W + 22 + x)] == 0) {
                ASSERT_EQ(Screen[r * W + 22 + x], LogoImage[(r - 40) * 262 + x])
                    << "the logo over the sky at " << 22 + x << "," << r;
            }
}

TEST_F(TitleScenes, AnEscapeWaitingAtTheStartEndsTheRiseAfterOneStep) {
    Start("logo-rise");
    machine.keyboard().push(EscKey);
    LogoRiseScene();
    EXPECT_EQ(Frames(), 1);
    for (int y = 0; y < 69 && 40 + y < 75; ++y)
        for (int x = 0; x < 262; ++x)
            ASSERT_EQ(Screen[(40 + y) * W + 22 + x], LogoImage[y * 262 + x]) << x << "," << y;
    EXPECT_EQ(std::memcmp(Screen + 125 * W, before->screen.data() + 125 * W, 64000 - 125 * W), 0);
}

// ---- Moonrise ----

bool Drawable(uint8_t v) {
    return v <= 5 || (v >= 80 && v <= 95);
}

// The screen after the moon has risen: its disc over sky and stars only.
std::vector<uint8_t> WithMoon(const std::vector<uint8_t>& picture) {
    std::vector<uint8_t> s = picture;
    const uint8_t* moon = assets::SleighFramesAndMoonImage + 987;
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 52; ++x) {
            size_t o = size_t((6 + y) * W + 80 + x);
            if (Drawable(s[o]) && moon[y * 52 + x] != 0) s[o] = moon[y * 52 + x];
        }
    return s;
}

TEST_F(TitleScenes, MoonRisesIn266RetracesAndEscapeGivesTheSameMoon) {
    for (bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "with Esc" : "without Esc");
        Start("moonrise");
        bool overFront = false;
        recorder.atRetrace = [&](pc::Machine&, int64_t) {
            for (int i : Changed(before->screen)) overFront |= !Drawable(before->screen[size_t(i)]);
        };
        if (esc) machine.keyboard().push(EscKey);
        MoonriseScene();
        EXPECT_EQ(Frames(), esc ? 2 : 266);
        EXPECT_FALSE(overFront) << "the moon showed over the logo or the landscape";
        EXPECT_EQ(ScreenNow(), WithMoon(before->screen));
        EXPECT_EQ(std::memcmp(ScreenCopy, before->screen.data(), ScreenCopySize), 0);
        EXPECT_EQ(machine.vga().dac(), before->dac);
    }
}

// The moon from a fixture: a 52 x 44 image whose left column and bottom
// row are 0 and whose other pixels are greys 1 to 4, over a sky of colour 0
// with stars and a block of landscape. Every retrace shows the copy with
// the moon at its place of that frame, clipped at the left edge, over sky
// and stars only.
TEST(MoonriseFixture, SlidesInColumnByColumnClippedAtTheLeftEdge) {
    pc::Machine machine;
    Recorder recorder;
    machine.setObserver(&recorder);
    auto moon = [](int x, int y) { return uint8_t(x == 0 || y == 43 ? 0 : 1 + (x + y) % 4); };
    auto picture = [](int i) {
        int x = i % W, y = i / W;
        if (x >= 100 && x < 120 && y >= 30 && y < 50) return uint8_t(100);
        return uint8_t(i % 7 == 0 ? 80 + i % 16 : 0);
    };
    uint8_t* moonImage =
        WorkBuffer + assets::SleighFramesAndMoonImageInWorkBuffer + assets::MoonImageOffset;
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 52; ++x) moonImage[y * 52 + x] = moon(x, y);
    for (int i = 0; i < 64000; ++i) Screen[i] = picture(i);
    int checked = 0;
    recorder.atRetrace = [&](pc::Machine&, int64_t frame) {
        // Two retraces a frame; the moon goes a column right every frame and
        // a row up where its column is divisible by 3.
        int left = -52 + int(frame - 1) / 2, top = 50;
        for (int c = -52; c <= left; ++c) top -= c % 3 == 0;
        for (int i = 0; i < 64000; ++i) {
            int x = i % W - left, y = i / W - top;
            uint8_t under = picture(i);
            bool covered = x >= 0 && x < 52 && y >= 0 && y < 44 && moon(x, y) != 0;
            uint8_t expected = covered && Drawable(under) ? moon(x, y) : under;
            ASSERT_EQ(Screen[i], expected) << "retrace " << frame << ": " << i % W << "," << i / W;
        }
        ++checked;
    };
    MoonriseScene();
    EXPECT_EQ(checked, 266);
}

// ---- Lettering ----

TEST_F(TitleScenes, LetteringBuildsUpInNineFramesInsideItsRectangle) {
    Start("lettering");
    std::vector<std::set<int>> rowsByPass;
    recorder.atRetrace = [&](pc::Machine&, int64_t) {
        std::set<int> rows;
        for (int i : Changed(before->screen)) rows.insert(i / W);
        rowsByPass.push_back(rows);
    };
    LetteringRevealScene();
    EXPECT_EQ(Frames(), 9);
    ASSERT_EQ(rowsByPass.size(), 9u);
    for (int r : rowsByPass[0]) EXPECT_EQ((r - 112) % 9, 0) << "row " << r << " in the first pass";
    EXPECT_TRUE(rowsByPass[0].count(112));
    const uint8_t* lettering = assets::LetteringImage;
    std::vector<uint8_t> expected = before->screen;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 135; ++x)
            if (lettering[y * 135 + x])
                expected[size_t((91 + y) * W + 140 + x)] = lettering[y * 135 + x];
    EXPECT_EQ(ScreenNow(), expected);
    EXPECT_EQ(machine.vga().dac(), before->dac);
}

// ---- Sleigh ----

// After crossing frame k (1 to 99) the rectangle at column 132 - k shows
// gallop frame 1, 2, 1, 0, ... inside the window and the picture elsewhere.
bool ShowsSleigh(const std::vector<uint8_t>& picture, int k) {
    static constexpr int Gallop[4] = {1, 2, 1, 0};
    const uint8_t* frame = assets::SleighFramesAndMoonImage + 329 * Gallop[(k - 1) % 4];
    int left = 132 - k;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 47; ++x) {
            int c = left + x, o = (24 + y) * W + c;
            uint8_t s = frame[y * 47 + x];
            uint8_t expected = s != 0 && c >= 82 && c <= 130 ? s : picture[size_t(o)];
            if (Screen[o] != expected) return false;
        }
    return true;
}

TEST_F(TitleScenes, SleighCrossesOnlyTheMoonWindowThenTheMusicFades) {
    for (bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "with Esc" : "without Esc");
        Start("sleigh");
        bool outside = false, shown = false, wrongFrame = false;
        recorder.atRetrace = [&](pc::Machine& m, int64_t frame) {
            int64_t n = frame - startFrame;
            if (n % 5 == 0 && n <= 495 && !esc)
                wrongFrame |= !ShowsSleigh(before->screen, int(n / 5));
            for (int i : Changed(before->screen)) {
                int x = i % W, y = i / W;
                outside |= x < 82 || x > 130 || y < 24 || y > 30 || Screen[i] != 5;
                shown = true;
            }
            if (esc && frame == startFrame + 200) m.keyboard().push(EscKey);
        };
        std::vector<uint8_t> levels;
        machine.setPortTrace([&, index = 0](const pc::PortAccess& a) mutable {
            if (!a.write) return;
            if (a.port == 0x388) index = a.value;
            if (a.port == 0x389 && index == 0x40) levels.push_back(a.value);
        });
        SleighScene();
        machine.setPortTrace(nullptr);
        EXPECT_EQ(Frames(), esc ? 200 + 101 : 495 + 101);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(outside) << "the silhouette showed outside the moon window";
        EXPECT_FALSE(wrongFrame) << "a crossing frame not as drawn at its place";
        EXPECT_EQ(ScreenNow(), before->screen);
        ASSERT_EQ(levels.size(), 101u) << "one volume a frame, 100 down to 0";
        EXPECT_EQ(levels.front(), 0x51);
        EXPECT_EQ(levels.back(), 0x7F);
    }
}

} // namespace
