// The palette fades: the values of each step, their frames, and the range
// of entries they may touch.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <vector>

#include "pc/machine.h"
#include "vga/video.h"

namespace {

struct ColourWrite {
    int index;
    std::array<uint8_t, 3> rgb;
};

// The palette writes of a call, grouped by the frame in which they fell.
class FadeTrace {
  public:
    explicit FadeTrace(pc::Machine& machine) : machine_(machine) {
        machine.setPortTrace([this](const pc::PortAccess& a) {
            if (!a.write) return;
            if (a.port == 0x3C8) {
                index_ = a.value;
                component_ = 0;
            } else if (a.port == 0x3C9) {
                if (component_ == 0) steps[machine_.frame()].push_back({index_, {}});
                steps[machine_.frame()].back().rgb[size_t(component_)] = a.value;
                component_ = (component_ + 1) % 3;
            }
        });
    }
    ~FadeTrace() { machine_.setPortTrace(nullptr); }
    std::map<int64_t, std::vector<ColourWrite>> steps;

  private:
    pc::Machine& machine_;
    int index_ = 0, component_ = 0;
};

// nearest(s x v / 63) in integers; s x v / 63 is never a half.
uint8_t Expected(int s, int v) {
    return uint8_t((2 * s * v + 63) / 126);
}

std::array<uint8_t, 3> Pattern(int i) {
    return {uint8_t(i % 64), uint8_t(i * 7 % 64), uint8_t(63 - i % 64)};
}

void LoadPatternTarget() {
    for (int i = 0; i < 256; ++i) {
        auto p = Pattern(i);
        TargetRed[i] = p[0], TargetGreen[i] = p[1], TargetBlue[i] = p[2];
    }
}

// Checks that the trace holds 64 steps, each writing every entry of the
// range once in rising order with the value of step s.
void ExpectSteps(const FadeTrace& trace, bool in, int first, int last,
                 const std::function<std::array<uint8_t, 3>(int)>& start) {
    ASSERT_EQ(trace.steps.size(), 64u);
    int n = 0;
    for (const auto& [frame, writes] : trace.steps) {
        int s = in ? n : 63 - n;
        ++n;
        ASSERT_EQ(writes.size(), size_t(last - first + 1)) << "step " << s;
        for (size_t k = 0; k < writes.size(); ++k) {
            int i = first + int(k);
            ASSERT_EQ(writes[k].index, i);
            auto v = start(i);
            for (size_t c = 0; c < 3; ++c)
                ASSERT_EQ(writes[k].rgb[c], Expected(s, v[c]))
                    << "entry " << i << " component " << c << " step " << s;
        }
    }
}

TEST(FadeIn, EveryStepIsTheNearestShareOfTheTarget) {
    pc::Machine machine;
    LoadPatternTarget();
    FadeTrace trace(machine);
    FadeIn(63, 0, 255);
    ExpectSteps(trace, true, 0, 255, Pattern);
}

TEST(FadeIn, AComponentOfOneComesOnAtStep32) {
    pc::Machine machine;
    LoadPatternTarget();
    TargetRed[9] = 1, TargetGreen[9] = 63, TargetBlue[9] = 0;
    FadeTrace trace(machine);
    FadeIn(63, 9, 9);
    int s = 0;
    for (const auto& [frame, writes] : trace.steps) {
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].rgb, (std::array<uint8_t, 3>{uint8_t(s < 32 ? 0 : 1), uint8_t(s), 0}))
            << "step " << s;
        ++s;
    }
    EXPECT_EQ(s, 64);
}

TEST(FadeOut, StartsFromTheDacAndEndsBlack) {
    pc::Machine machine;
    LoadPatternTarget();
    FadeIn(63, 0, 255); // the DAC now shows exactly the target
    FadeTrace trace(machine);
    FadeOut(63, 0, 255);
    ExpectSteps(trace, false, 0, 255, Pattern);
    for (uint8_t v : machine.vga().dac()) ASSERT_EQ(v, 0);
}

// Each fade takes 64 retraces, writes only its range (none when first is
// above last) and leaves every other entry as it was.
TEST(Fades, TouchOnlyTheirRangeAndTake64Frames) {
    struct Case {
        bool in;
        int first, last;
    };
    for (Case c :
         {Case{true, 0, 255}, Case{true, 80, 95}, Case{true, 7, 7}, Case{true, 200, 100},
          Case{false, 0, 255}, Case{false, 80, 95}, Case{false, 255, 255}, Case{false, 96, 95}}) {
        SCOPED_TRACE(testing::Message()
                     << (c.in ? "FadeIn " : "FadeOut ") << c.first << " to " << c.last);
        pc::Machine machine;
        LoadPatternTarget();
        for (int i = 0; i < 256; ++i) SetColor(uint8_t(i), uint8_t(i % 50), 33, uint8_t(i / 5));
        const std::array<uint8_t, 768> before = machine.vga().dac();
        int64_t start = machine.frame();
        FadeTrace trace(machine);
        if (c.in)
            FadeIn(63, uint8_t(c.first), uint8_t(c.last));
        else
            FadeOut(63, uint8_t(c.first), uint8_t(c.last));
        EXPECT_EQ(machine.frame() - start, 64);
        std::vector<bool> written(256, false);
        for (const auto& [frame, writes] : trace.steps)
            for (const ColourWrite& w : writes) written[size_t(w.index)] = true;
        for (int i = 0; i < 256; ++i) {
            bool inRange = i >= c.first && i <= c.last;
            ASSERT_EQ(written[size_t(i)], inRange) << "entry " << i;
            if (inRange) continue;
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(machine.vga().dac()[size_t(3 * i + k)], before[size_t(3 * i + k)]);
        }
    }
}

} // namespace
