// Inputs from outside at their limits: numbers too long for their type in
// a key script are refused with a message, as every malformed script is,
// instead of ending the program with an uncaught exception.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/keyscript.h"

namespace {

TEST(KeyScriptLimits, NumbersBeyondTheLongestWaitAreRefused) {
    const std::string huge(400, '9');
    const std::vector<std::string> scripts = {
        "esc@scroller+" + huge + "s", "esc@scroller+" + huge + "f", "esc@credits+1000001s",
        "esc@credits+0.5f,esc@sleigh+" + huge + ".5s", "esc@" + huge};
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script.substr(0, 40));
        EXPECT_THROW(host::ParseKeyScript(script), host::KeyScriptError);
    }
    auto keys = host::ParseKeyScript("esc@credits+1000000s,x@sleigh+0." + huge + "f,y@moonrise+0." +
                                     std::string(400, '0') + "1s");
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].amount, 1e6);
    EXPECT_EQ(keys[1].amount, 1.0); // 0.999... read to the nearest double
    EXPECT_EQ(keys[2].amount, 0.0);
}

} // namespace
