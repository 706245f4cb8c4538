// Loading the program puts every global back as the program's image has
// it: in one process, a show after one that pressed Esc in every scene
// shows the typical run's pinned frames (tests/show/pinned_frames.txt),
// while the same show without LoadProgram starts from what the first left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pinned_frames.h"

namespace {

// A program left in memory by the show before, its globals as that show
// left them.
void StayLoaded() {}

TEST(LoadProgram, AShowAfterOneThatPressedEscEverywhereShowsThePinnedFrames) {
    const std::vector<pinned::Stretch> typical =
        pinned::OfRun(pinned::ReadFile(pinned::PinnedPath()), "typical");
    ASSERT_FALSE(typical.empty()) << pinned::PinnedPath() << " holds no typical run";

    pinned::Play(pinned::Run("escapes"));
    std::string differences = pinned::Differences(typical, pinned::Play(pinned::Run("typical")));
    if (!differences.empty())
        ADD_FAILURE() << "After a show with Esc in every scene, the typical run differs from its "
                         "pinned frames:\n"
                      << differences << pinned::HowToPin;

    pinned::Play(pinned::Run("escapes"));
    EXPECT_NE(pinned::Differences(typical, pinned::Play(pinned::Run("typical"), StayLoaded)), "")
        << "the first show left nothing behind to put back";
}

} // namespace
