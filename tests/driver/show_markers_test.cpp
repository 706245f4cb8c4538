// The middle of the whole show: the frames between the scene markers of the
// sprite bounce, the checkered balls and the equalizer, as the scenes, their
// fades and song B's length make them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "driver/driver.h"
#include "scenes/scenes.h"
#include "test_machine.h"
#include "vga/video.h"

using namespace testing_support;

namespace {

TEST(ShowMarkers, TheMiddleScenesFollowEachOtherAtTheirFrameDistances) {
    pc::Machine machine;
    ScriptedLines answer({"3"});
    machine.console().setInput(&answer);
    Recorder recorder;
    std::map<std::string, int64_t> starts;
    recorder.atRetrace = [&](pc::Machine& m, int64_t frame) {
        for (const auto& [name, at] : recorder.markers) starts.emplace(name, at);
        if (starts.count("scroller") && frame == starts["scroller"] + 400)
            m.keyboard().push(EscKey);
        if (starts.count("equalizer")) m.requestBreak(); // the rest of the show is not needed
    };
    machine.setObserver(&recorder);
    ASSERT_EQ(machine.run(LoadProgram, DemoMain), pc::UserBreakExitCode);
    ASSERT_TRUE(starts.count("sprite-bounce") && starts.count("checker-balls") &&
                starts.count("equalizer"));
    // Music fade-in, picture fade-in, 1600 + 320 frames, picture and music fade-out.
    EXPECT_LE(std::abs(starts["checker-balls"] - starts["sprite-bounce"] - (101 + 64 + 1920 + 101)),
              1);
    // Fade-in, song B to its end at a step every fourth frame, fade-out.
    EXPECT_LE(std::abs(starts["equalizer"] - starts["checker-balls"] - (64 + 864 * 4 + 64)), 1);
}

} // namespace
