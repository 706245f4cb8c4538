// Inputs from outside at their limits: numbers too long for their type in
// a key script are refused with a message, as every malformed script is,
// instead of ending the program with an uncaught exception; answers at the
// prompt out of range, huge or binary are refused with a short reason.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/keyscript.h"
#include "pc/console.h"
#include "pc/pc.h"
#include "test_machine.h"

namespace {

TEST(KeyScriptLimits, NumbersBeyondTheLongestRunAreRefused) {
    const std::string huge(400, '9');
    const std::string longest = std::to_string(pc::LongestRunSeconds);
    const std::vector<std::string> scripts = {
        "esc@scroller+" + huge + "s", "esc@scroller+" + huge + "f",
        "esc@credits+" + longest + ".001s", "esc@credits+0.5f,esc@sleigh+" + huge + ".5s",
        "esc@" + huge};
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script.substr(0, 40));
        EXPECT_THROW(host::ParseKeyScript(script), host::Error);
    }
    auto keys = host::ParseKeyScript("esc@credits+" + longest + "s,x@sleigh+0." + huge +
                                     "f,y@moonrise+0." + std::string(400, '0') + "1s");
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].amount, double(pc::LongestRunSeconds));
    EXPECT_EQ(keys[1].amount, 1.0); // 0.999... read to the nearest double
    EXPECT_EQ(keys[2].amount, 0.0);
}

} // namespace

namespace {

// Answers at the prompt: what the numeric read makes of each, and the
// reason it gives for one it refuses.
struct AnswerCase {
    const char* answer;
    std::optional<int32_t> value;
    const char* reason;
};

TEST(PromptAnswers, NumbersOutOfRangeAreTooLargeAndOthersAreNotNumbers) {
    const AnswerCase cases[] = {
        {"3", 3, ""},
        {"+2147483647", INT32_MAX, ""},
        {"-2147483648", INT32_MIN, ""},
        {"2147483648", std::nullopt, "\"2147483648\" is too large"},
        {"-2147483649", std::nullopt, "\"-2147483649\" is too large"},
        {"000000000000000000000000000000000000000001", 1, ""},
        {"3x", std::nullopt, "\"3x\" is not a number"},
        {"99999999999999999999999999x", std::nullopt,
         "\"99999999999999999999999999x\" is not a number"},
        {"-", std::nullopt, "\"-\" is not a number"},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.answer);
        testing_support::ScriptedLines lines({c.answer});
        pc::Vga vga(pc::Memory);
        vga.setMode(pc::TextMode);
        pc::Console console(vga);
        console.setInput(&lines);
        std::string error;
        EXPECT_EQ(console.readInteger(error), c.value);
        EXPECT_EQ(error, c.reason);
    }
}

TEST(PromptAnswers, AreQuotedCutAndWithControlBytesEscaped) {
    const std::string huge(100000, '7');
    const std::string binary = std::string("\x01\xFF\x00\x1B", 4);
    EXPECT_EQ(pc::QuoteAnswer("abc"), "\"abc\"");
    EXPECT_EQ(pc::QuoteAnswer(binary), "\"\\x01\\xFF\\x00\\x1B\"");
    EXPECT_EQ(pc::QuoteAnswer(huge), "\"" + huge.substr(0, pc::QuotedAnswerLength) + "...\"");
    // An escape is never cut in half.
    std::string escapes(20, '\x02');
    std::string quoted = pc::QuoteAnswer(escapes);
    EXPECT_EQ(quoted.size(), 2 + pc::QuotedAnswerLength + 3);
    EXPECT_EQ(quoted.substr(quoted.size() - 8), "\\x02...\"");
}

} // namespace
