// Loading the program puts every global back as the program's image has
// it: two shows in one process, each after LoadProgram, show the same
// frames, while a second show without it starts from what the first left.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/scene_list.h"
#include "host/keyscript.h"
#include "test_machine.h"
#include "vga/video.h"

using namespace testing_support;

namespace {

// A whole show at detail level 5 with the headless keys: its markers with
// their frames and a digest of every 50th frame.
struct ShowTrace {
    std::vector<std::pair<std::string, int64_t>> markers;
    std::vector<size_t> frames;
    bool operator==(const ShowTrace&) const = default;
};

// A program left in memory by the show before, its globals as that show
// left them.
void StayLoaded() {}

ShowTrace RunShow(void (*load)()) {
    pc::Machine machine;
    machine.setRandomSeed(1);
    ScriptedLines answer({"5"});
    machine.console().setInput(&answer);
    host::KeyScheduler keys(host::ParseKeyScript(host::HeadlessKeyScript()));
    Recorder recorder;
    ShowTrace trace;
    size_t announced = 0;
    recorder.atRetrace = [&](pc::Machine& m, int64_t frame) {
        for (; announced < recorder.markers.size(); ++announced)
            keys.onMarker(recorder.markers[announced].first, recorder.markers[announced].second);
        for (uint8_t code : keys.keysFor(frame)) m.keyboard().push(code);
        if (frame % 50 == 0)
            trace.frames.push_back(std::hash<std::string>{}(
                std::string(reinterpret_cast<const char*>(Screen), ScreenBytes)));
    };
    machine.setObserver(&recorder);
    EXPECT_EQ(machine.run(load, DemoMain), 0);
    trace.markers = recorder.markers;
    return trace;
}

TEST(LoadProgram, MakesASecondShowInTheSameProcessTheSameAsTheFirst) {
    ShowTrace first = RunShow(LoadProgram);
    ASSERT_EQ(first.markers.size(), size_t(SceneCount));
    ShowTrace unloaded = RunShow(StayLoaded);
    EXPECT_NE(unloaded, first) << "the first show left nothing behind to put back";
    EXPECT_EQ(RunShow(LoadProgram), first);
}

} // namespace
