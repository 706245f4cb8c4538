// The text scroller on a fresh PC: the band's wipe-in, the stripe colours,
// the message column by column with its wrap, where Esc ends the scene, what
// the scene leaves alone and when it plays song B.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "assets.h"
#include "driver/driver.h"
#include "music/music.h"
#include "scenes/scenes.h"
#include "test_machine.h"
#include "vga/video.h"

using namespace testing_support;

namespace {

constexpr int BandTop = 155, BandRows = 18, Width = 320;
constexpr int WipeInFrames = 160;
using Column = std::array<uint8_t, BandRows>;

// The blue level of a stripe entry by its place in the cycle.
constexpr uint8_t BlueLevels[10] = {40, 32, 24, 16, 8, 0, 8, 16, 24, 32};

// The font's characters by glyph number.
constexpr uint8_t Alphabet[44] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K',
                                  'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V',
                                  'W', 'X', 'Y', 'Z', 143, 142, 153, '!', ':', ',', '.',
                                  '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '\''};

uint8_t Stripe(int y, int u) {
    return uint8_t((5 * (y / 3) + u) % 10 + 6);
}

// The band column that scroll frame k (1, 2, ...) draws at the right edge,
// worked out from a font (cells, then widths) and the message: each glyph
// column, one gap, nineteen gap columns for a character without a glyph.
class ExpectedColumns {
  public:
    explicit ExpectedColumns(const uint8_t* font = assets::ScrollerFont) : font_(font) {
        const uint8_t* text = assets::ScrollText;
        for (int i = 1; i <= text[0]; ++i) {
            const uint8_t* g = std::find(Alphabet, Alphabet + 44, text[i]);
            int glyph = g == Alphabet + 44 ? -1 : int(g - Alphabet);
            int width = glyph < 0 ? 0 : font_[44 * 342 + glyph];
            starts.push_back(int(cells.size()) + 1);
            for (int m = 0; m < (glyph < 0 ? 19 : width + 1); ++m)
                cells.push_back(m < width ? glyph * 342 + m : -1);
        }
    }
    int messageFrames() const { return int(cells.size()); }
    Column at(int k) const {
        int cell = cells[size_t((k - 1) % messageFrames())];
        Column column{};
        for (int y = 0; y < BandRows; ++y) {
            uint8_t ink = cell < 0 ? 0 : font_[cell + y * 19];
            column[size_t(y)] = ink != 0 ? ink : Stripe(y, (9 + k) % 10); // the advanced phase
        }
        return column;
    }
    std::vector<int> starts; // the scroll frame of each character's first column
  private:
    const uint8_t* font_;
    std::vector<int> cells; // the cell offset of each column's glyph column, -1 for a gap
};

class ScrollerTest : public testing::Test {
  protected:
    void SetUp() override {
        LoadProgram();
        pc::SetVideoMode(0x13);
        LoadSongB();
        SetupInstruments();
        for (int i = 0; i < 64000; ++i) Screen[i] = uint8_t(i * 7 / 320 + i);
        for (int i = 0; i < 256; ++i)
            SetColor(uint8_t(i), uint8_t(i % 64), uint8_t(63 - i % 64), 9);
        std::memcpy(screenBefore, Screen, 64000);
        dacBefore = machine.vga().dac();
        machine.setObserver(&recorder);
        machine.opl().setWriteSink([this](pc::Time, uint8_t reg, uint8_t) {
            if (reg == 0xBD) musicSteps.push_back(machine.frame() - start);
        });
        recorder.atRetrace = [this](pc::Machine&, int64_t frame) {
            if (frame - start == escAt) machine.keyboard().push(EscKey);
            if (watch) watch(frame - start);
        };
    }
    // Runs the scene with Esc pressed at the retrace that ends frame
    // `escAt`, counted from the scene's start; returns the frames it took.
    int64_t Run(int64_t esc) {
        escAt = esc;
        start = machine.frame();
        ScrollerScene();
        return machine.frame() - start;
    }
    Column RightColumn() const {
        Column column{};
        for (int y = 0; y < BandRows; ++y)
            column[size_t(y)] = Screen[(BandTop + y) * Width + Width - 1];
        return column;
    }
    uint8_t Blue(int entry) const { return machine.vga().dac()[size_t(3 * entry + 2)]; }

    pc::Machine machine;
    Recorder recorder;
    int64_t start = 0, escAt = -1;
    std::function<void(int64_t)> watch;
    std::vector<int64_t> musicSteps; // the frames in which a song step was made
    uint8_t screenBefore[64000];
    std::array<uint8_t, 768> dacBefore{};
};

TEST_F(ScrollerTest, WipeInGrowsTheBandFromBothEdgesInOneHundredSixtyFrames) {
    int checked = 0;
    watch = [&](int64_t frame) {
        if (frame < 1 || frame > WipeInFrames) return;
        // By frame r the steps 0 to 2r - 2 are drawn.
        int drawn = int(2 * frame - 1);
        for (int y = 0; y < BandRows; ++y)
            for (int x = 0; x < Width; ++x) {
                int fromEdge = y % 2 == 0 ? x : Width - 1 - x;
                int offset = (BandTop + y) * Width + x;
                uint8_t expected = fromEdge < drawn ? Stripe(y, x) : screenBefore[offset];
                ASSERT_EQ(Screen[offset], expected)
                    << "frame " << frame << " row " << y << " x " << x;
            }
        ++checked;
    };
    EXPECT_EQ(Run(WipeInFrames), WipeInFrames + 1);
    EXPECT_EQ(checked, WipeInFrames);
    // The band was whole before the one scroll frame moved it left.
    for (int y = 0; y < BandRows; ++y)
        for (int x = 0; x < Width - 1; ++x)
            ASSERT_EQ(Screen[(BandTop + y) * Width + x], Stripe(y, x + 1))
                << "row " << y << " x " << x;
}

TEST_F(ScrollerTest, StripeEntriesCarryTheBlueCycleWithTheNotchMovingOneEntryAFrame) {
    int checked = 0;
    std::vector<int> notches; // the dark entry in each scroll frame
    watch = [&](int64_t frame) {
        if (frame < 1 || frame > 400) return;
        // The cycle last written: step 2r - 2 of the wipe-in, then the phase
        // before each scroll frame's advance.
        int phase =
            frame <= WipeInFrames ? int(2 * frame - 2) % 10 : int(frame - WipeInFrames + 8) % 10;
        for (int p = 1; p <= 10; ++p) {
            const auto& dac = machine.vga().dac();
            ASSERT_EQ(dac[size_t(3 * (5 + p))], 0);
            ASSERT_EQ(dac[size_t(3 * (5 + p) + 1)], 0);
            ASSERT_EQ(Blue(5 + p), BlueLevels[(phase + p) % 10])
                << "frame " << frame << " entry " << 5 + p;
        }
        for (int e = 6; e <= 15; ++e)
            if (frame > WipeInFrames && Blue(e) == 0) notches.push_back(e);
        ++checked;
    };
    Run(400);
    EXPECT_EQ(checked, 400);
    // In scrolling the dark entry moves down by one entry a frame.
    for (size_t f = 1; f < notches.size(); ++f)
        EXPECT_EQ(notches[f], notches[f - 1] == 6 ? 15 : notches[f - 1] - 1)
            << "scroll frame " << f;
}

// The scene ends on the first frame, from the one that reads Esc, whose
// advanced phase is 0, 4 or 8; the phase after scroll frame k is (9 + k) mod 10.
struct EscCase {
    int phase;
    int extraFrames;
};

TEST_F(ScrollerTest, AfterEscTheSceneEndsAtTheNextPhaseZeroFourOrEight) {
    constexpr EscCase Cases[] = {{0, 0}, {4, 0}, {8, 0}, {3, 1}, {7, 1},
                                 {9, 1}, {2, 2}, {6, 2}, {1, 3}, {5, 3}};
    for (const EscCase& c : Cases) {
        ScrollEscape = 0;
        int k = 40 + (c.phase + 1) % 10; // a scroll frame with this advanced phase
        ASSERT_EQ((9 + k) % 10, c.phase);
        EXPECT_EQ(Run(WipeInFrames + k), WipeInFrames + k + c.extraFrames) << "phase " << c.phase;
    }
}

TEST_F(ScrollerTest, AKeyDuringTheWipeInIsReadByTheFirstScrollingFrame) {
    EXPECT_EQ(Run(20), WipeInFrames + 1); // phase 0 after the first scroll frame
}

TEST_F(ScrollerTest, OtherKeysAreDroppedWithoutEndingTheScene) {
    watch = [&](int64_t frame) {
        if (frame == 170) machine.keyboard().push('x');
    };
    EXPECT_EQ(Run(WipeInFrames + 41), WipeInFrames + 41); // Esc read at phase 0
    EXPECT_FALSE(machine.keyboard().available());
}

TEST_F(ScrollerTest, ColumnsFollowTheMessageAndWrapToItsStartWithoutAGap) {
    ExpectedColumns expected;
    int total = expected.messageFrames();
    ASSERT_EQ(expected.starts.size(), 225u);
    std::vector<Column> shown;
    watch = [&](int64_t frame) {
        if (frame > WipeInFrames) shown.push_back(RightColumn());
    };
    Run(WipeInFrames + total + 60);
    ASSERT_GE(int(shown.size()), total + 60);
    for (int k = 1; k <= total + 60; ++k)
        ASSERT_EQ(shown[size_t(k - 1)], expected.at(k)) << "scroll frame " << k;
    // The first character comes back right after the last one's gap.
    int inked = 0;
    for (int y = 0; y < BandRows; ++y) {
        uint8_t ink = assets::ScrollerFont[(assets::ScrollText[1] - 'A') * 342 + y * 19];
        if (ink == 0) continue;
        EXPECT_EQ(shown[size_t(total)][size_t(y)], ink) << "row " << y;
        ++inked;
    }
    EXPECT_GT(inked, 0);
    EXPECT_TRUE(std::equal(ScrollAlphabet, ScrollAlphabet + 44, Alphabet));
}

// A fixture font put into WorkBuffer during the wipe-in, where the scene
// reads its font from: glyph g is g mod 3 columns wide and inked in every
// pixel, so a glyph of width 0 shows as a single gap column.
TEST_F(ScrollerTest, AGlyphOfWidthZeroGivesOneGapColumn) {
    std::vector<uint8_t> font(44 * 342 + 44);
    for (int g = 0; g < 44; ++g) {
        for (int i = 0; i < 342; ++i) font[size_t(g * 342 + i)] = uint8_t(116 + (g + i) % 12);
        font[size_t(44 * 342 + g)] = uint8_t(g % 3);
    }
    ExpectedColumns expected(font.data());
    const uint8_t* text = assets::ScrollText;
    int zeroWidth = 0;
    for (int i = 1; i <= text[0]; ++i) {
        const uint8_t* g = std::find(Alphabet, Alphabet + 44, text[i]);
        zeroWidth += g != Alphabet + 44 && (g - Alphabet) % 3 == 0;
    }
    ASSERT_GT(zeroWidth, 0) << "the message has no character of a width-0 glyph";
    int frames = expected.messageFrames();
    std::vector<Column> shown;
    watch = [&](int64_t frame) {
        if (frame == 1) std::memcpy(WorkBuffer, font.data(), font.size());
        if (frame > WipeInFrames) shown.push_back(RightColumn());
    };
    Run(WipeInFrames + frames + 20);
    ASSERT_GE(int(shown.size()), frames + 20);
    for (int k = 1; k <= frames + 20; ++k)
        ASSERT_EQ(shown[size_t(k - 1)], expected.at(k)) << "scroll frame " << k;
}

TEST_F(ScrollerTest, ASpaceTakesNineteenFramesOfBandOnly) {
    ExpectedColumns expected;
    const uint8_t* text = assets::ScrollText;
    int space = int(std::find(text + 1, text + 1 + text[0], ' ') - text); // text index
    ASSERT_LE(space, text[0] - 1);
    ASSERT_NE(text[space + 1], ' ');
    int first = expected.starts[size_t(space - 1)];
    EXPECT_EQ(expected.starts[size_t(space)] - first, 19);
    std::vector<Column> shown;
    watch = [&](int64_t frame) {
        if (frame > WipeInFrames) shown.push_back(RightColumn());
    };
    Run(WipeInFrames + first + 25);
    for (int k = first; k < first + 19; ++k)
        for (int y = 0; y < BandRows; ++y)
            EXPECT_EQ(shown[size_t(k - 1)][size_t(y)], Stripe(y, (9 + k) % 10)) << "frame " << k;
    bool ink = false; // the next character's first column has ink of its glyph
    for (uint8_t v : shown[size_t(first + 19 - 1)]) ink = ink || v >= 116;
    EXPECT_TRUE(ink);
}

TEST_F(ScrollerTest, ScrollingMovesTheBandOnePixelLeftEachFrame) {
    std::vector<uint8_t> previous;
    int checked = 0;
    watch = [&](int64_t frame) {
        std::vector<uint8_t> band(Screen + BandTop * Width, Screen + (BandTop + BandRows) * Width);
        if (frame > WipeInFrames + 1 && frame <= WipeInFrames + 300) {
            for (int y = 0; y < BandRows; ++y)
                ASSERT_TRUE(std::equal(band.begin() + y * Width,
                                       band.begin() + y * Width + Width - 1,
                                       previous.begin() + y * Width + 1))
                    << "frame " << frame << " row " << y;
            ++checked;
        }
        previous = band;
    };
    Run(WipeInFrames + 300);
    EXPECT_EQ(checked, 299);
}

TEST_F(ScrollerTest, OnlyTheBandRowsAndStripeEntriesChange) {
    int checked = 0;
    watch = [&](int64_t) {
        ASSERT_EQ(std::memcmp(Screen, screenBefore, BandTop * Width), 0);
        int below = (BandTop + BandRows) * Width;
        ASSERT_EQ(std::memcmp(Screen + below, screenBefore + below, 64000 - below), 0);
        const auto& dac = machine.vga().dac();
        for (int e = 0; e < 256; ++e) {
            if (e >= 6 && e <= 15) continue;
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(dac[size_t(3 * e + c)], dacBefore[size_t(3 * e + c)]) << e;
        }
        ++checked;
    };
    Run(WipeInFrames + 1000);
    EXPECT_GE(checked, WipeInFrames + 1000);
}

TEST_F(ScrollerTest, SongBStepsOnEveryFourthScrollingFrame) {
    int64_t frames = Run(WipeInFrames + 403);
    ASSERT_EQ(frames, WipeInFrames + 405); // Esc read at phase 2 ends the scene two frames later
    std::vector<int64_t> expected;
    // A step is made in scroll frame 4, 8, ..., before the retrace that ends it.
    for (int64_t k = 4; k <= frames - WipeInFrames; k += 4)
        expected.push_back(WipeInFrames + k - 1);
    EXPECT_EQ(musicSteps, expected);
}

} // namespace
