// The whole show on an emulated PC, watched at the timer hook: song A
// resumes from the one position saved before the scroller, both times, and
// the hook is in place for the equalizer and the credits and gone at the
// end; the text screen it ends on, cleared by the mode set, then shows
// DOS's prompt again.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "music/music.h"
#include "test_machine.h"
#include "vga/video.h"

using namespace testing_support;

namespace {

// A change of the timer-tick vector, seen at the first port access after it
// (before a tick it lets in has moved the song on).
struct HookChange {
    bool hooked; // MusicTimerTick installed
    uint16_t songPos;
    uint16_t savedSongPos;
};

class WholeShow : public ::testing::TestWithParam<int> {};

TEST_P(WholeShow, SongAResumesFromTheOneSavedPositionAndTheHookEndsWithTheShow) {
    pc::Machine machine;
    machine.setRandomSeed(1);
    ScriptedLines answer({std::to_string(GetParam())});
    machine.console().setInput(&answer);
    const pc::InterruptHandler biosTick = machine.vector(pc::TimerTickVector);

    Recorder recorder;
    std::map<std::string, bool> hookedAtMarker;
    std::map<std::string, int64_t> starts;
    recorder.atRetrace = [&](pc::Machine& m, int64_t frame) {
        for (const auto& [name, at] : recorder.markers) {
            if (starts.emplace(name, at).second)
                hookedAtMarker[name] = m.vector(pc::TimerTickVector) == MusicTimerTick;
        }
        if (starts.count("scroller") && frame == starts["scroller"] + 400)
            m.keyboard().push(EscKey);
    };
    machine.setObserver(&recorder);

    std::vector<HookChange> changes;
    pc::InterruptHandler last = biosTick;
    machine.setPortTrace([&](const pc::PortAccess&) {
        pc::InterruptHandler now = machine.vector(pc::TimerTickVector);
        if (now == last) return;
        changes.push_back({now == MusicTimerTick, SongPos, SavedSongPos});
        last = now;
    });
    ASSERT_EQ(machine.run(LoadProgram, DemoMain), 0);
    machine.setPortTrace(nullptr);
    machine.setObserver(nullptr);

    // Hooked for the title, unhooked for the scroller, hooked for the
    // sprite, unhooked for the balls, hooked for the equalizer and the
    // credits, unhooked at the song's end.
    ASSERT_EQ(changes.size(), 6u);
    for (size_t i = 0; i < changes.size(); ++i) EXPECT_EQ(changes[i].hooked, i % 2 == 0) << i;
    EXPECT_EQ(changes[0].songPos, 0);
    const uint16_t saved = changes[1].songPos;
    EXPECT_GT(saved, 0) << "the title scenes played song A";
    EXPECT_EQ(changes[1].savedSongPos, saved);
    EXPECT_EQ(changes[2].songPos, saved) << "after the scroller";
    EXPECT_NE(changes[3].songPos, saved) << "the sprite scene moved the song on";
    EXPECT_EQ(changes[4].songPos, saved) << "after the balls";
    EXPECT_EQ(changes[4].savedSongPos, saved);
    EXPECT_EQ(SongEnded, 1) << "the credits ended with the song";

    EXPECT_TRUE(hookedAtMarker["equalizer"]);
    EXPECT_TRUE(hookedAtMarker["credits"]);
    EXPECT_FALSE(hookedAtMarker["scroller"]);
    EXPECT_FALSE(hookedAtMarker["checker-balls"]);
    EXPECT_EQ(machine.vector(pc::TimerTickVector), biosTick);
    EXPECT_FALSE(machine.vga().graphics());
    EXPECT_EQ(TextRow(machine, 0), "C:\\>");
    for (int row = 1; row < pc::Vga::TextRows; ++row) EXPECT_EQ(TextRow(machine, row), "") << row;
    EXPECT_EQ(machine.vga().cursorOffset(), 4) << "the cursor is not after the prompt";
}

INSTANTIATE_TEST_SUITE_P(DetailLevels, WholeShow, ::testing::Values(1, 5));

} // namespace
