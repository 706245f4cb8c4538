// The status line of a headless run and its closing summary, as a terminal
// shows them: the scene, the time shown and the estimate of the whole, the
// speed and what is left; no estimate while the scroller waits for an Esc
// only the key script gives; what was written, how long, how fast.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "driver/scene_list.h"
#include "host/progress.h"
#include "pc/clock.h"

namespace {

int64_t Frames(double seconds) {
    return int64_t(std::ceil(seconds * pc::FramesPerSecond));
}

TEST(ProgressLine, SaysWhereTheRunIsAndWhatIsLeft) {
    const int64_t end = TypicalLastFrame; // 8:08 of a typical show
    struct Case {
        const char* scene;
        int64_t frame, sceneFirst;
        double speed;
        bool endless;
        const char* text;
    };
    const Case cases[] = {
        {"snowfall", Frames(10), SceneList[0].typicalFirstFrame, 2.0, false,
         "snowfall  0:10 of ~8:08  2.0x real time  ~3:59 left"},
        {"credits", end, SceneList[SceneCount - 1].typicalFirstFrame, 80.5, false,
         "credits  8:08 of ~8:08  80.5x real time  ~0:00 left"},
        {"scroller", Frames(263), Frames(60), 90.0, true,
         "scroller  4:23  90.0x real time  waits for Esc, no time left to estimate"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::ProgressText(c.scene, c.frame, c.sceneFirst, c.speed, c.endless), c.text);
}

TEST(ProgressLine, SummarySaysWhatWasWrittenHowLongAndHowFast) {
    struct Case {
        std::vector<std::string> written;
        double showSeconds, wallSeconds;
        bool broken;
        const char* text;
    };
    const Case cases[] = {
        {{"show.wav"}, 488, 6.1, false, "Wrote show.wav: 8:08 of show in 0:06, 80.0x real time"},
        {{"a.log", "a.wav", "12 PNG frames in png"},
         61,
         30.5,
         false,
         "Wrote a.log, a.wav and 12 PNG frames in png: 1:01 of show in 0:30, 2.0x real time"},
        {{"show.mp4"},
         30,
         10,
         true,
         "Broken off: wrote show.mp4: 0:30 of show in 0:10, 3.0x real time"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::SummaryText(c.written, Frames(c.showSeconds), c.wallSeconds, c.broken),
                  c.text);
}

} // namespace
