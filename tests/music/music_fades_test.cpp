// The combined fade-outs: one retrace, one volume and one palette per frame
// for 101 frames, the polled song stepped on every fourth frame before its
// retrace, the timer-driven song left to the tick; the palette from its
// start colours to black.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "chip_log.h"
#include "driver/driver.h"
#include "music/music.h"
#include "vga/video.h"

using namespace music_testing;

namespace {

using Colour = std::array<int, 3>;
using Palette = std::array<Colour, 256>;

// The start palette: white, a component of 1, black, and a spread of
// levels everywhere else.
Colour StartColour(int i) {
    switch (i) {
    case 0:
        return {63, 63, 63};
    case 1:
        return {1, 1, 1};
    case 2:
        return {0, 0, 0};
    case 3:
        return {2, 0, 63};
    default:
        return {i % 64, (i * 7) % 64, (255 - i) % 64};
    }
}

// What one fade shows: the sequence of retraces (R), volume calls (V,
// told by their first register), palettes written (P) and song steps (S),
// and each volume stream and palette.
class FadeWatch : public pc::MachineObserver {
  public:
    explicit FadeWatch(pc::Machine& machine) : machine_(machine) {
        machine.setObserver(this);
        machine.opl().setWriteSink([this](pc::Time, uint8_t reg, uint8_t value) {
            if (reg == 0x40) events += 'V';
            if (reg == 0xBD) events += 'S';
            if (IsLevelRegister(reg)) volume.push_back({reg, value});
        });
        machine.setPortTrace([this](const pc::PortAccess& a) {
            if (!a.write) return;
            if (a.port == 0x3C8) {
                index_ = a.value;
                component_ = 0;
                if (a.value == 0) {
                    events += 'P';
                    palettes.emplace_back();
                }
            } else if (a.port == 0x3C9 && !palettes.empty()) {
                palettes.back()[index_][component_] = a.value;
                if (++component_ == 3) component_ = 0, ++index_;
            }
        });
    }
    ~FadeWatch() {
        machine_.setObserver(nullptr);
        machine_.opl().setWriteSink(nullptr);
        machine_.setPortTrace(nullptr);
    }
    void onRetrace(pc::Machine&, int64_t) override { events += 'R'; }

    std::string events;
    Writes volume;
    std::vector<Palette> palettes;

  private:
    pc::Machine& machine_;
    int index_ = 0, component_ = 0;
};

void SetStartPalette() {
    for (int i = 0; i < 256; ++i) {
        Colour c = StartColour(i);
        SetColor(uint8_t(i), uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]));
    }
}

Writes VolumeFade() {
    Writes w;
    for (int volume = 100; volume >= 0; --volume) w += ModelVolume(volume);
    return w;
}

std::string WithoutSteps(std::string events) {
    std::erase(events, 'S');
    return events;
}

void CheckPalettes(const std::vector<Palette>& palettes) {
    ASSERT_EQ(palettes.size(), 101u);
    EXPECT_EQ(palettes.front()[0], (Colour{62, 62, 62}));
    EXPECT_EQ(palettes.front()[3], (Colour{1, 0, 62}));
    for (int i = 0; i < 256; ++i)
        for (int k = 0; k < 3; ++k) {
            int v = StartColour(i)[k];
            int first = palettes.front()[i][k];
            EXPECT_TRUE(first == v || first == v - 1) << "entry " << i << " starts at " << first;
            EXPECT_EQ(palettes.back()[i][k], 0) << "entry " << i;
        }
    // A component of 1 is gone from volume 85 down, the 16th frame.
    EXPECT_EQ(palettes[14][1], (Colour{1, 1, 1}));
    EXPECT_EQ(palettes[15][1], (Colour{0, 0, 0}));
    for (const Palette& p : palettes) EXPECT_EQ(p[2], (Colour{0, 0, 0}));
    for (size_t f = 1; f < palettes.size(); ++f)
        for (int i = 0; i < 256; ++i)
            for (int k = 0; k < 3; ++k) ASSERT_LE(palettes[f][i][k], palettes[f - 1][i][k]);
}

} // namespace

TEST(FadeOutWithPolledMusic, SongStepsOnEveryFourthFrameBeforeItsRetrace) {
    pc::Machine machine;
    pc::SetVideoMode(0x13);
    SetupInstruments();
    LoadSongB();
    SongPos = 100;
    SetStartPalette();
    std::string expected;
    for (int frame = 1; frame <= 101; ++frame) expected += (frame % 4 == 0 ? "SRVP" : "RVP");
    {
        FadeWatch watch(machine);
        FadeOutWithPolledMusic();
        EXPECT_EQ(watch.events, expected);
        EXPECT_TRUE(watch.volume == VolumeFade());
        CheckPalettes(watch.palettes);
    }
    EXPECT_EQ(SongPos, 125);
}

TEST(FadeOutWithMusic, TheTickPlaysOnThroughTheFade) {
    pc::Machine machine;
    pc::SetVideoMode(0x13);
    SetupInstruments();
    LoadSongA();
    SetStartPalette();
    FadeWatch watch(machine);
    HookSongA();
    FadeOutWithMusic();
    pc::SetInterruptVector(pc::TimerTickVector, OldTimerVector);

    std::string expected;
    for (int frame = 1; frame <= 101; ++frame) expected += "RVP";
    EXPECT_EQ(WithoutSteps(watch.events), expected);
    int steps = int(std::count(watch.events.begin(), watch.events.end(), 'S'));
    EXPECT_NEAR(steps, 101 * 18.2065 / 70.086, 1.5);
    EXPECT_EQ(SongPos, steps);
    EXPECT_TRUE(watch.volume == VolumeFade());
    CheckPalettes(watch.palettes);
}
