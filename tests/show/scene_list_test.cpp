// The scene list against a typical run of the whole show (detail level 3,
// seed 1, the keys of a headless run without a key script): the scenes
// announce themselves in the list's order, each first shown on the frame
// the list gives, and the run's last frame is the list's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/scene_list.h"
#include "host/keyscript.h"
#include "test_machine.h"

using namespace testing_support;

namespace {

struct FirstShown {
    std::string name;
    int64_t frame;
};

TEST(SceneList, HoldsTheScenesOfATypicalRunWithTheFramesTheyAreFirstShownOn) {
    pc::Machine machine;
    machine.setRandomSeed(1);
    ScriptedLines answer({"3"});
    machine.console().setInput(&answer);
    host::KeyScheduler keys(host::ParseKeyScript(host::HeadlessKeyScript()));
    Recorder recorder;
    size_t announced = 0;
    std::vector<FirstShown> shown;
    recorder.atRetrace = [&](pc::Machine& m, int64_t frame) {
        // As the session does: a marker counts for keys at once, and the
        // frame it comes before is the scene's first.
        for (; announced < recorder.markers.size(); ++announced) {
            const auto& [name, at] = recorder.markers[announced];
            keys.onMarker(name, at);
            shown.push_back({name, frame});
        }
        for (uint8_t code : keys.keysFor(frame)) m.keyboard().push(code);
    };
    machine.setObserver(&recorder);
    ASSERT_EQ(machine.run(LoadProgram, DemoMain), 0);
    machine.showFinalFrame(); // as the front ends show the picture the program ended on

    ASSERT_EQ(shown.size(), size_t(SceneCount));
    for (int i = 0; i < SceneCount; ++i) {
        EXPECT_EQ(shown[i].name, SceneList[i].name);
        EXPECT_EQ(shown[i].frame, SceneList[i].typicalFirstFrame) << SceneList[i].name;
    }
    ASSERT_FALSE(recorder.frames.empty());
    EXPECT_EQ(recorder.frames.back().number, TypicalLastFrame);
}

} // namespace
