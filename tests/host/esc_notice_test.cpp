// The scroller's wait for Esc, as the window and the page tell the viewer:
// it begins once the whole message has scrolled past (where a headless run
// presses its Esc), the notice shows for a while and again now and then,
// and both end with the first Esc the program reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/show_run.h"
#include "pc/clock.h"
#include "scenes/scenes.h"

namespace {

struct Watched {
    std::vector<bool> waiting, notice; // by frame, from the scene's marker
};

// A show run told that `scene` begins, then `frames` frames in which the
// program reads every key the script hands out, as the scroller does.
Watched Watch(const std::string& scene, const std::string& keys, int64_t frames) {
    host::ShowSettings settings;
    settings.keys = keys;
    host::ShowRun show(settings);
    pc::Machine& machine = show.machine();
    show.onMarker(machine, scene);
    Watched watched;
    for (int64_t frame = 0; frame < frames; ++frame) {
        if (frame > 0) show.onRetrace(machine, frame);
        while (machine.keyboard().available()) machine.keyboard().read();
        watched.waiting.push_back(show.waitingForEsc());
        watched.notice.push_back(show.showsEscNotice());
    }
    return watched;
}

int64_t Frames(double seconds) {
    return int64_t(seconds * double(pc::TimeUnitsPerSecond) / double(pc::FramePeriod));
}

// The frames of [from, to) at which `flags` is set.
int64_t CountSet(const std::vector<bool>& flags, int64_t from, int64_t to) {
    int64_t set = 0;
    for (int64_t i = from; i < to; ++i) set += flags[size_t(i)];
    return set;
}

TEST(EscNotice, WaitsOnceTheMessageHasPassedUntilAnEscIsRead) {
    const int64_t message = ScrollerMessageFrames(assets::ScrollText);
    const int64_t shown = Frames(host::ShowRun::EscNoticeSeconds);
    const int64_t period = Frames(host::ShowRun::EscNoticeRepeatSeconds);
    const int64_t length = message + 3 * period;
    struct Case {
        const char* scene;
        std::string keys;
        int64_t waitFrom, waitTo; // the frames that wait, [from, to)
    };
    const Case cases[] = {
        {"scroller", "", message, length},
        {"scroller", "esc@scroller+" + std::to_string(message + 100) + "f", message, message + 100},
        {"scroller", "esc@scroller+" + std::to_string(message - 1) + "f", 0, 0},
        {"scroller", "x@scroller+" + std::to_string(message + 10) + "f,space@scroller+5f", message,
         length},
        {"snowfall", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.keys);
        Watched watched = Watch(c.scene, c.keys, length);
        for (int64_t frame = 0; frame < length; ++frame) {
            bool waits = frame >= c.waitFrom && frame < c.waitTo;
            ASSERT_EQ(watched.waiting[size_t(frame)], waits) << "frame " << frame;
            bool due = waits && (frame - c.waitFrom) % period < shown;
            ASSERT_EQ(watched.notice[size_t(frame)], due) << "frame " << frame;
        }
    }
    // The notice shows at the wait's start and once in each period after.
    Watched watched = Watch("scroller", "", length);
    EXPECT_EQ(CountSet(watched.notice, message, message + shown), shown);
    EXPECT_EQ(CountSet(watched.notice, message + shown, message + period), 0);
    EXPECT_EQ(CountSet(watched.notice, message + period, message + 2 * period), shown);
}

} // namespace
