#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/keyscript.h"

using host::KeyScheduler;
using host::ParseKeyScript;

TEST(KeyScript, ParsesKeysAndTimes) {
    auto keys = ParseKeyScript("esc@10,enter@snowfall+2s,space@sleigh+5f,3@1,,@2,@@3");
    ASSERT_EQ(keys.size(), 6u);
    EXPECT_EQ(keys[0].code, 27);
    EXPECT_EQ(keys[0].frame, 10);
    EXPECT_EQ(keys[1].code, 13);
    EXPECT_EQ(keys[1].scene, "snowfall");
    EXPECT_TRUE(keys[1].seconds);
    EXPECT_EQ(keys[1].amount, 2);
    EXPECT_EQ(keys[2].code, 32);
    EXPECT_FALSE(keys[2].seconds);
    EXPECT_EQ(keys[3].code, '3');
    EXPECT_EQ(keys[4].code, ',');
    EXPECT_EQ(keys[5].code, '@');
}

TEST(KeyScript, RefusesMalformedScripts) {
    for (const char* script : {"", "esc", "esc@", "@", "escape@5", "esc@0", "esc@-3", "esc@5x",
                               "esc@snowfall", "esc@snowfall+", "esc@snowfall+s", "esc@nowhere+1s",
                               "esc@+1f", "esc@snowfall+1.2.3s", "esc@5,", "\x01@5", "ab@5"}) {
        EXPECT_THROW(ParseKeyScript(script), host::Error) << script;
    }
}

TEST(KeyScheduler, HandsOutKeysAtTheirFrames) {
    KeyScheduler scheduler(ParseKeyScript("a@3,b@sleigh+10f,c@sleigh+1s,d@3"));
    EXPECT_TRUE(scheduler.keysFor(2).empty());
    EXPECT_EQ(scheduler.keysFor(3), (std::vector<uint8_t>{'a', 'd'}));
    EXPECT_TRUE(scheduler.keysFor(4).empty()) << "each key once";
    scheduler.onMarker("sleigh", 100);
    scheduler.onMarker("sleigh", 500); // a scene's first start counts
    EXPECT_TRUE(scheduler.keysFor(109).empty());
    EXPECT_EQ(scheduler.keysFor(110), (std::vector<uint8_t>{'b'}));
    EXPECT_TRUE(scheduler.keysFor(169).empty());
    EXPECT_EQ(scheduler.keysFor(170), (std::vector<uint8_t>{'c'})) << "one second is 70 frames";
}

// Each refused script's message names what is wrong with it.
TEST(KeyScript, MessagesNameTheRealProblem) {
    const std::string tooLate = std::to_string(host::LongestRunFrames + 1);
    const std::pair<std::string, std::string> cases[] = {
        {"esc@10, enter@20", "no spaces"},
        {"esc@10 ,enter@20", "no spaces"},
        {"ESC@10", "small letters: esc, not ESC"},
        {"Enter@10", "small letters: enter, not Enter"},
        {"esc@Scroller+3s", "small letters: scroller"},
        {"esc@nowhere+3s", "(the scenes: snowfall, nightfall, logo-rise, moonrise, lettering, "
                           "sleigh, scroller, sprite-bounce, checker-balls, equalizer, credits)"},
        {"esc@scroller+" + std::to_string(pc::LongestRunSeconds + 1) + "s", "too large"},
        {"esc@scroller+" + tooLate + "f", "too large"},
        {"esc@" + tooLate, "too large"},
        {"esc@" + std::string(30, '9'), "too large"},
        {"esc@10x", "frame number"},
    };
    for (const auto& [script, message] : cases) {
        SCOPED_TRACE(script);
        try {
            ParseKeyScript(script);
            ADD_FAILURE() << "accepted";
        } catch (const host::Error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(ParseKeyScript("esc@" + std::to_string(host::LongestRunFrames))[0].frame,
              host::LongestRunFrames);
}

// The stand-in Esc of a headless run: pressed in its scene at its time
// unless the script presses a key in that scene first (or is timed from
// it), never outside the scene.
TEST(KeyScheduler, TheStandInComesOnlyWhereTheScriptPressesNothing) {
    struct Case {
        const char* script; // "" for none
        int64_t sceneEnds;  // the frame of the next scene's marker, 0 for never
        std::vector<std::pair<int64_t, uint8_t>> pressed;
    };
    // The scroller starts at frame 100; the stand-in is due 50 frames on.
    const Case cases[] = {
        {"", 0, {{150, 27}}},
        {"x@credits+5s", 0, {{150, 27}}},
        {"x@10", 0, {{10, 'x'}, {150, 27}}},          // before the scene
        {"x@120", 0, {{120, 'x'}}},                   // in the scene, before the stand-in
        {"x@scroller+200f", 0, {{300, 'x'}}},         // timed from the scene
        {"esc@sleigh+10f", 0, {{70, 27}, {150, 27}}}, // the sleigh starts at 60
        {"", 130, {}},                                // the scene ended before
        {"x@160", 0, {{150, 27}, {160, 'x'}}},        // after the stand-in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<host::ScriptedKey> script;
        if (*c.script) script = ParseKeyScript(c.script);
        KeyScheduler scheduler(script, ParseKeyScript("esc@scroller+50f")[0]);
        std::vector<std::pair<int64_t, uint8_t>> pressed;
        for (int64_t frame = 1; frame <= 400; ++frame) {
            if (frame == 60) scheduler.onMarker("sleigh", frame);
            if (frame == 100) scheduler.onMarker("scroller", frame);
            if (frame == c.sceneEnds) scheduler.onMarker("sprite-bounce", frame);
            for (uint8_t key : scheduler.keysFor(frame)) pressed.emplace_back(frame, key);
        }
        EXPECT_EQ(pressed, c.pressed);
    }
}
