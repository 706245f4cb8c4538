// The credits scene on a fresh PC: the page cycle with its glow palette,
// the text marked in place and removed without a trace, the candle and
// the waving figure, the finale flag, and the two ways out (song end, Esc)
// alone and together.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "assets.h"
#include "driver/driver.h"
#include "music/music.h"
#include "pc/machine.h"
#include "scenes/scenes.h"
#include "vga/video.h"

namespace {

constexpr int Width = 320;
constexpr int PagePasses = 126, Pages = 25;
const uint8_t* const Data = assets::CreditsData;
const uint8_t* const Widths = Data + 29640;

struct Rect {
    int left, top, width, height;
    bool contains(int x, int y) const {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
};
constexpr Rect ArmRect{151, 101, 35, 38};
constexpr Rect FlameColumn{98, 48, 20, 152}; // everywhere the flame may have been

// ---- What the screen should show, worked out from the asset --------------

int GlyphOf(uint8_t c) {
    for (int g = 0; g < CreditsGlyphCount; ++g)
        if (CreditsAlphabet[g] == c) return g;
    ADD_FAILURE() << "character " << int(c) << " outside the alphabet";
    return 0;
}

const uint8_t* Line(int page, int line) {
    return assets::CreditsText + page * 768 + line * 256;
}

int LineWidth(const uint8_t* line) {
    int width = 0;
    for (int i = 1; i <= line[0]; ++i) width += line[i] == ' ' ? 15 : Widths[GlyphOf(line[i])] + 1;
    return width;
}

// The screen offsets that a page's ink covers.
std::vector<bool> PageMask(int page) {
    std::vector<bool> mask(64000, false);
    for (int l = 0; l < 3; ++l) {
        const uint8_t* line = Line(page, l);
        int x = 160 - LineWidth(line) / 2;
        for (int i = 1; i <= line[0]; ++i) {
            if (line[i] == ' ') {
                x += 15;
                continue;
            }
            int g = GlyphOf(line[i]);
            for (int r = 0; r < 20; ++r)
                for (int c = 0; c < Widths[g]; ++c)
                    if (Data[384 + g * 300 + r * 15 + c])
                        mask[size_t((67 + 22 * l + r) * Width + x + c)] = true;
            x += Widths[g] + 1;
        }
    }
    return mask;
}

// The picture without text: black, the candle and the figure.
std::vector<uint8_t> StillPicture() {
    std::vector<uint8_t> screen(64000, 0);
    for (int r = 0; r < 127; ++r)
        std::memcpy(&screen[size_t((73 + r) * Width + 100)], Data + 11584 + r * 18, 18);
    for (int r = 0; r < 96; ++r)
        std::memcpy(&screen[size_t((101 + r) * Width + 159)], Data + 20520 + r * 95, 95);
    return screen;
}

// What pass j (0 for the set-up) leaves: arm frames 1, 2, 3, 4, 3, 2, 1, 0,
// ..., flame frames in FlameSequence order, a row lower every 60 passes.
int ArmFrameAfter(int pass) {
    constexpr int Wave[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    return Wave[pass % 8];
}

// Mismatches of the unmarked screen against the arm and flame frames that
// pass j drew.
int AnimationMismatches(const uint8_t* screen, int pass) {
    int bad = 0;
    const uint8_t* arm = Data + 13870 + ArmFrameAfter(pass) * 1330;
    for (int r = 0; r < 38; ++r)
        for (int c = 0; c < 35; ++c)
            bad += (screen[(101 + r) * Width + 151 + c] & 0x7F) != arm[r * 35 + c];
    const uint8_t* flame = Data + 9084 + FlameSequence[pass % 10] * 500;
    int top = 48 + pass / 60;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 20; ++c)
            bad += (screen[(top + r) * Width + 98 + c] & 0x7F) != flame[r * 20 + c];
    return bad;
}

int16_t Delta(int glow, int base) {
    return int16_t(std::trunc((glow - base) * 256.0 / 63.0));
}

// ---- The run ------------------------------------------------------------

int ticks = 0;
void CountingTick() {
    ++ticks;
}
void PreviousTimerHandler() {}

// One pass as seen when it begins to write its glow palette.
struct Pass {
    int16_t glow;
    int maskMismatches;
    int stillMismatches;
    int animationMismatches; // of the frames drawn by the pass before
    uint16_t finale;
    std::array<uint8_t, 768> dacBefore; // the palette the pass before left
};

class CreditsRun : public pc::MachineObserver {
  public:
    // When to press Esc and when to end the song: at the first retrace
    // after the given pass has begun (0: at the first retrace).
    std::optional<int> escAfterPass, endAfterPass;
    bool checkScreens = false;

    std::vector<Pass> passes;
    std::vector<std::string> events; // what happened after the loop, in order
    int64_t firstPassFrame = -1, lastPassFrame = -1;
    std::vector<uint16_t> finaleByFrame;
    int ticksAtSilence = -1;
    pc::InterruptHandler vectorAtSilence = nullptr;
    std::array<uint8_t, 768> dacAtEnd{};

    void run() {
        pc::Machine& machine = pc::Machine::Current();
        machine.setObserver(this);
        machine.setPortTrace([this](const pc::PortAccess& a) { onPort(a); });
        CreditsScene();
        machine.setPortTrace(nullptr);
        machine.setObserver(nullptr);
        endFrame = machine.frame();
    }
    int64_t endFrame = 0;

    void onRetrace(pc::Machine& machine, int64_t frame) override {
        // Pass N begins right after the retrace 4 (N - 1) frames after the first's.
        int begun = firstPassFrame < 0 ? 0 : int((frame - firstPassFrame - 1) / 4 + 1);
        if (escAfterPass && !escDone && begun >= *escAfterPass) {
            machine.keyboard().push(EscKey);
            escDone = true;
        }
        if (endAfterPass && !endDone && begun >= *endAfterPass) {
            dacAtEnd = machine.vga().dac();
            SongEnded = 1;
            endDone = true;
        }
        if (firstPassFrame >= 0) finaleByFrame.push_back(uint16_t(FinaleFlag));
    }

  private:
    void onPort(const pc::PortAccess& a) {
        if (!a.write) return;
        if (a.port == 0x3C8) {
            if (a.value == 128 && lastIndex != 127) onPassBegins();
            lastIndex = a.value;
        } else if (a.port == 0x3C7 && a.value == 0 && (endDone || escDone)) {
            events.push_back("palette read");
        } else if (a.port == 0x388 && a.value == 0xB0 && events.empty()) {
            events.push_back("silence");
            ticksAtSilence = ticks;
            vectorAtSilence = pc::GetInterruptVector(pc::TimerTickVector);
        } else if (a.port == 0x388 && a.value == 0x40 &&
                   (events.empty() || events.back() != "music volume")) {
            events.push_back("music volume");
        }
    }

    void onPassBegins() {
        pc::Machine& machine = pc::Machine::Current();
        int k = int(passes.size()) + 1;
        if (k == 1) firstPassFrame = machine.frame();
        lastPassFrame = machine.frame();
        Pass pass{GlowLevel, 0, 0, 0, FinaleFlag, machine.vga().dac()};
        if (checkScreens) measure(pass, k);
        passes.push_back(pass);
    }

    void measure(Pass& pass, int k) {
        int phase = (k - 1) % PagePasses, page = (k - 1) / PagePasses;
        if (page != maskPage) {
            mask = PageMask(page);
            maskPage = page;
        }
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < Width; ++x) {
                int i = y * Width + x;
                bool marked = Screen[i] >= 128;
                pass.maskMismatches += marked != (phase < PagePasses - 1 && mask[size_t(i)]);
                if (!ArmRect.contains(x, y) && !FlameColumn.contains(x, y))
                    pass.stillMismatches += (Screen[i] & 0x7F) != still[size_t(i)];
            }
        pass.animationMismatches = AnimationMismatches(Screen, k - 1);
    }

    int lastIndex = -1;
    bool escDone = false, endDone = false;
    int maskPage = -1;
    std::vector<bool> mask;
    std::vector<uint8_t> still = StillPicture();
};

void PrepareMachine() {
    LoadProgram();
    pc::SetVideoMode(0x13);
    for (int i = 0; i < 256; ++i) SetColor(uint8_t(i), 0, 0, 0);
    std::memset(Screen, 0, 64000);
    SetupInstruments();
    OldTimerVector = PreviousTimerHandler;
    pc::SetInterruptVector(pc::TimerTickVector, CountingTick);
    ticks = 0;
}

// The whole scene once, with the song ending 40 passes after the last
// page has begun; shared by the tests of the page cycle.
class CreditsWholeRun : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        machine = new pc::Machine;
        PrepareMachine();
        run = new CreditsRun;
        run->checkScreens = true;
        run->endAfterPass = Pages * PagePasses + 40;
        run->run();
    }
    static void TearDownTestSuite() {
        delete run;
        delete machine;
    }
    static pc::Machine* machine;
    static CreditsRun* run;
};
pc::Machine* CreditsWholeRun::machine = nullptr;
CreditsRun* CreditsWholeRun::run = nullptr;

TEST_F(CreditsWholeRun, EveryPageLasts126PassesOfFourFramesAndTheLastWritesNoPalette) {
    // Passes that write the glow palette: pages 0 to 24, none after.
    ASSERT_EQ(run->passes.size(), size_t(Pages * PagePasses));
    EXPECT_EQ(run->lastPassFrame - run->firstPassFrame, 4 * (Pages * PagePasses - 1));
}

TEST_F(CreditsWholeRun, TextIsMarkedWhileItsPageLastsAndOnlyThen) {
    for (size_t k = 0; k < run->passes.size(); ++k)
        ASSERT_EQ(run->passes[k].maskMismatches, 0) << "pass " << k + 1;
}

TEST_F(CreditsWholeRun, TheTextLeavesThePictureAsItWas) {
    for (size_t k = 0; k < run->passes.size(); ++k) {
        ASSERT_EQ(run->passes[k].stillMismatches, 0) << "pass " << k + 1;
        ASSERT_EQ(run->passes[k].animationMismatches, 0) << "frames of pass " << k;
    }
}

TEST_F(CreditsWholeRun, GlowRisesHoldsAndFallsWithEachPage) {
    for (int page = 0; page < Pages; ++page) {
        const Pass* p = &run->passes[size_t(page * PagePasses)];
        EXPECT_EQ(p[0].glow, 1) << "drawing pass of page " << page;
        EXPECT_EQ(p[PagePasses - 1].glow, 0) << "removing pass of page " << page;
        for (int i = 0; i < PagePasses; ++i) {
            int16_t rising = int16_t(std::min(i + 1, 62));
            int16_t falling = int16_t(std::max(124 - i, 0));
            ASSERT_EQ(p[i].glow, i <= 62 ? rising : falling) << "page " << page << " pass " << i;
        }
    }
}

TEST_F(CreditsWholeRun, UpperEntriesAreTheImageColoursPulledTowardRedByTheGlow) {
    for (size_t k = 0; k + 1 < run->passes.size(); ++k) {
        const std::array<uint8_t, 768>& dac = run->passes[k + 1].dacBefore;
        int16_t glow = run->passes[k].glow;
        for (int i = 0; i < 128; ++i) {
            const uint8_t* base = Data + 3 * i;
            ASSERT_TRUE(std::equal(base, base + 3, &dac[size_t(3 * i)])) << "entry " << i;
            const int glowColour[3] = {63, 10, 10};
            for (int c = 0; c < 3; ++c) {
                int want = base[c] + (int16_t(glow * Delta(glowColour[c], base[c])) >> 8);
                ASSERT_EQ(dac[size_t(3 * (128 + i) + size_t(c))], want)
                    << "pass " << k + 1 << " entry " << 128 + i << " component " << c;
            }
        }
        // At level 0 the upper half repeats the lower: the removal is unseen.
        if (glow == 0) {
            ASSERT_TRUE(std::equal(dac.begin(), dac.begin() + 384, dac.begin() + 384));
        }
    }
    // After the last page the upper entries stay as the last removal left them.
    EXPECT_TRUE(std::equal(run->dacAtEnd.begin(), run->dacAtEnd.begin() + 384,
                           run->dacAtEnd.begin() + 384));
}

TEST_F(CreditsWholeRun, TheFinaleFlagIsSetWithPage25) {
    for (size_t k = 0; k < run->passes.size(); ++k) ASSERT_EQ(run->passes[k].finale, 0) << k;
    // Pass 3151 follows the retrace 4 x 3150 frames after the first pass's.
    size_t drawn = 4 * Pages * PagePasses; // index of the first retrace after it
    ASSERT_GT(run->finaleByFrame.size(), drawn);
    EXPECT_EQ(run->finaleByFrame[drawn - 1], 0);
    EXPECT_EQ(run->finaleByFrame[drawn], 1);
}

TEST(CreditsText, TheWidestLineIsCentredOnColumn160) {
    int widest = 0, page = 0, line = 0;
    for (int p = 0; p < 26; ++p)
        for (int l = 0; l < 3; ++l)
            if (LineWidth(Line(p, l)) > widest) widest = LineWidth(Line(p, l)), page = p, line = l;
    // The screen after the pass that draws the page.
    pc::Machine machine;
    PrepareMachine();
    CreditsRun run;
    run.escAfterPass = page * PagePasses + 1;
    run.run();
    int left = Width, right = -1;
    for (int y = 67 + 22 * line; y < 87 + 22 * line; ++y)
        for (int x = 0; x < Width; ++x)
            if (Screen[y * Width + x] >= 128) left = std::min(left, x), right = std::max(right, x);
    int start = 160 - widest / 2;
    const uint8_t* text = Line(page, line);
    int first = GlyphOf(text[1]);
    int firstInk = 15;
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 15; ++c)
            if (Data[384 + first * 300 + r * 15 + c]) firstInk = std::min(firstInk, c);
    EXPECT_EQ(left, start + firstInk);
    EXPECT_LE(right, start + widest - 2); // the last glyph's extra column stays blank
    EXPECT_GE(start, 0);
    EXPECT_LE(start + widest, Width);
}

// ---- The ways out -------------------------------------------------------

struct ExitCase {
    const char* name;
    std::optional<int> escAfterPass, endAfterPass;
    int passes; // passes made
    std::vector<std::string> events;
    bool unhooked;
    int64_t framesAfterLastPass; // its four waits and the fades
};

void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

class CreditsExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(CreditsExit, RunsItsPathsInOrder) {
    const ExitCase& c = GetParam();
    pc::Machine machine;
    PrepareMachine();
    CreditsRun run;
    run.escAfterPass = c.escAfterPass;
    run.endAfterPass = c.endAfterPass;
    run.run();
    EXPECT_EQ(int(run.passes.size()), c.passes);
    EXPECT_EQ(run.events, c.events);
    EXPECT_EQ(run.endFrame - run.lastPassFrame, c.framesAfterLastPass);
    pc::InterruptHandler expected = c.unhooked ? PreviousTimerHandler : CountingTick;
    EXPECT_EQ(pc::GetInterruptVector(pc::TimerTickVector), expected);
    if (c.unhooked) {
        // Unhooked before the silence, and no tick played after it.
        EXPECT_EQ(run.vectorAtSilence, PreviousTimerHandler);
        EXPECT_EQ(ticks, run.ticksAtSilence);
    }
    for (uint8_t component : machine.vga().dac()) ASSERT_EQ(component, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CreditsExit,
    ::testing::Values(
        ExitCase{"SongEnd", std::nullopt, 10, 10, {"silence", "palette read"}, true, 4 + 64},
        ExitCase{"Esc", 10, std::nullopt, 10, {"palette read", "music volume"}, false, 4 + 101},
        ExitCase{"EscWithSongEnd",
                 200,
                 200,
                 200,
                 {"silence", "palette read", "palette read", "music volume"},
                 true,
                 4 + 64 + 101},
        ExitCase{"EscDuringFadeIn",
                 0,
                 std::nullopt,
                 1,
                 {"palette read", "music volume"},
                 false,
                 4 + 101}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

} // namespace
