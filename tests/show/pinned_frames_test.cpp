// The show's frames against the pinned ones (tests/show/pinned_frames.txt):
// a change that alters a picture of any pinned run fails here, naming the
// runs and the scenes it changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pinned_frames.h"

namespace {

TEST(PinnedFrames, EveryPinnedRunShowsThePinnedFrames) {
    // ReadFile gives an empty list when the file cannot be opened, so the assertion below stops
    // the test before any run is played.
    std::vector<pinned::Stretch> stretches = pinned::ReadFile(pinned::PinnedPath());
    ASSERT_FALSE(stretches.empty()) << pinned::PinnedPath() << " holds no pinned frames";
    // A run added to Runs but never pinned is named here; Differences would give it only as a
    // count, "0 stretches pinned, N now".
    for (const pinned::PinnedRun& run : pinned::Runs)
        EXPECT_FALSE(pinned::OfRun(stretches, run.name).empty()) << "run " << run.name;
    std::string differences = pinned::Differences(stretches, pinned::PlayAll());
    if (!differences.empty())
        ADD_FAILURE() << "The show's frames differ from the pinned ones (" << pinned::PinnedPath()
                      << "):\n"
                      << differences << pinned::HowToPin;
}

// The report names what changed and where, from the pinned file itself
// with one thing altered.
TEST(PinnedFrames, TheReportNamesTheChangedScenesOfEachRun) {
    const std::vector<pinned::Stretch> stretches = pinned::ReadFile(pinned::PinnedPath());
    ASSERT_GT(stretches.size(), 12u);
    // The index counts through the stretches of all runs, and in.size() means not found, which the
    // assertion on `at` relies on.
    auto find = [&](const std::vector<pinned::Stretch>& in, std::string_view run,
                    std::string_view name) {
        for (size_t i = 0; i < in.size(); ++i)
            if (in[i].run == run && in[i].name() == name) return i;
        return in.size();
    };
    struct Case {
        const char* what;
        void (*alter)(std::vector<pinned::Stretch>&, size_t);
        const char* says;
    };
    // Overwriting the first line's first character spoils only its frame number, which name()
    // skips, so the stretch counts as moved, not changed. Erasing one shifts its successors up;
    // neighbours in a run differ in scene or mode, so the names disagree at the gap and the report
    // gives that position.
    const Case cases[] = {
        {"a digest", [](auto& s, size_t i) { s[i].digest = "00000000"; },
         "run escapes: pictures changed in sprite-bounce 13h ("},
        {"a length", [](auto& s, size_t i) { ++s[i].frames; },
         "run escapes: pictures changed in sprite-bounce 13h ("},
        {"a first frame", [](auto& s, size_t i) { s[i].firstLine[0] = 'x'; },
         "run escapes: the same pictures starting at other frames in sprite-bounce 13h;"},
        {"a stretch", [](auto& s, size_t i) { s.erase(s.begin() + long(i)); },
         "run escapes: stretch "},
    };
    size_t at = find(stretches, "escapes", "sprite-bounce 13h");
    ASSERT_LT(at, stretches.size());
    EXPECT_EQ(pinned::Differences(stretches, stretches), "");
    for (const Case& c : cases) {
        // Each case alters its own copy, so its report shows one alteration only.
        std::vector<pinned::Stretch> now = stretches;
        c.alter(now, at);
        std::string report = pinned::Differences(stretches, now);
        EXPECT_NE(report.find(c.says), std::string::npos) << c.what << ": " << report;
        // Differences leaves out a run in which nothing differs, so the untouched typical run must
        // not appear.
        EXPECT_EQ(report.find("run typical"), std::string::npos) << c.what << ": " << report;
    }
}

} // namespace
