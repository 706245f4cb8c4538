// The equalizer's bars in the whole show, as song A drives them from the
// position the show resumes it at: each bar moves on its own. Bars fed by
// the same held notes rise and sink together, one sawtooth for several
// bars; the song's registers must come and go at different moments so that
// no two bars keep one height.
#include <gtest/gtest.h>

#include "equalizer_watch.h"

using namespace testing_support;

namespace {

// Two bars standing at one height in more frames than this move as one.
constexpr double MostFramesAlike = 0.35;

TEST(EqualizerInTheShow, NoTwoBarsMoveAsOne) {
    std::vector<EqualizerFrame> frames = WatchEqualizerLoop();
    // 500 song steps at the timer's rate: about 27 seconds of frames.
    ASSERT_GT(frames.size(), 1800u);
    for (int a = 0; a < BarCount; ++a) {
        int rises = 0;
        for (size_t i = 1; i < frames.size(); ++i)
            rises += frames[i].heights[size_t(a)] > frames[i - 1].heights[size_t(a)];
        EXPECT_GT(rises, 40) << "bar " << a + 1 << " hardly moves";
        for (int b = a + 1; b < BarCount; ++b)
            EXPECT_LE(EqualShare(frames, a, b), MostFramesAlike)
                << "bars " << a + 1 << " and " << b + 1;
    }
}

} // namespace
