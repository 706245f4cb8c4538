// The scene list against a typical run of the whole show (detail level 3,
// seed 1, the keys of a headless run without a key script): the scenes
// announce themselves in the list's order, each first shown on the frame
// the list gives, and the run's last frame is the list's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/scene_list.h"
#include "host/show_run.h"

namespace {

struct FirstShown {
    std::string name;
    int64_t frame;
};

// A scene's first picture is the frame that follows its marker.
class FirstFrames : public host::ShowWatcher {
  public:
    void onScene(host::ShowRun&, std::string_view name) override { pending_.emplace_back(name); }
    void onFrame(host::ShowRun&, int64_t frame) override {
        for (std::string& name : pending_) shown.push_back({std::move(name), frame});
        pending_.clear();
        last = frame;
    }
    std::vector<FirstShown> shown;
    int64_t last = 0;

  private:
    std::vector<std::string> pending_;
};

TEST(SceneList, HoldsTheScenesOfATypicalRunWithTheFramesTheyAreFirstShownOn) {
    host::ShowSettings typical;
    typical.seed = 1;
    typical.answer = 3;
    typical.unattended = true;
    host::ShowRun show(typical);
    FirstFrames first;
    show.watch(&first);
    ASSERT_EQ(show.run(), 0);

    ASSERT_EQ(first.shown.size(), size_t(SceneCount));
    for (int i = 0; i < SceneCount; ++i) {
        EXPECT_EQ(first.shown[i].name, SceneList[i].name);
        EXPECT_EQ(first.shown[i].frame, SceneList[i].typicalFirstFrame) << SceneList[i].name;
    }
    EXPECT_EQ(first.last, TypicalLastFrame);
}

} // namespace
