#include <gtest/gtest.h>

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
