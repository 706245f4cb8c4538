/*
 * Runs the detail-level prompt and the two text-screen effects against a pc::Machine and checks
 * what reaches the console and the ports. Each prompt case feeds scripted lines to
 * SelectDetailLevel, gathers the echoed text into lines, and compares them, the exit code and the
 * level with its table row. The effects are judged by the value and frame of each write to CRTC
 * register 9.
 */
#include <gtest/gtest.h>

#include "driver/driver.h"
#include "test_machine.h"

using namespace testing_support;

namespace {

const std::vector<std::string> Prompt = {
    "",
    "Select detail level:",
    "1 : 286, 386sx/16",
    "2 : 386sx/20/25",
    "3 : 386/20/25",
    "4 : 386/33/40, 486/25",
    "5 : 486/33/50/66",
};

struct PromptCase {
    std::vector<std::string> input;
    int level;    // the level set, or 0 when the program ends
    int prompts;  // how often the whole prompt was written
    int exitCode; // 0 when the prompt returned
};

// Blank lines are skipped without a new prompt, but a number outside 1 to 5 repeats it, so 0, 6,
// -1, 4 takes four. 257 and 261 count by their low byte, as 1 and 5. Malformed numbers and running
// out of lines end with 106.
const PromptCase Cases[] = {
    {{"3"}, 3, 1, 0},       {{"   4"}, 4, 1, 0},        {{"5 and more words"}, 5, 1, 0},
    {{"+3"}, 3, 1, 0},      {{"\t2\t"}, 2, 1, 0},       {{"257"}, 1, 1, 0},
    {{"261"}, 5, 1, 0},     {{"", "  ", "2"}, 2, 1, 0}, {{"0", "6", "-1", "4"}, 4, 4, 0},
    {{"abc"}, 0, 1, 106},   {{"3x"}, 0, 1, 106},        {{"99999999999"}, 0, 1, 106},
    {{"+"}, 0, 1, 106},     {{"0", "x"}, 0, 2, 106},    {{}, 0, 1, 106},
    {{"", "6"}, 0, 2, 106},
};

class PromptAnswers : public ::testing::TestWithParam<PromptCase> {};

} // namespace

TEST_P(PromptAnswers, SetTheLevelRepeatOrEnd) {
    const PromptCase& c = GetParam();
    pc::Machine machine;
    ScriptedLines input(c.input);
    machine.console().setInput(&input);
    std::vector<std::string> written;
    std::string current;
    machine.console().setEcho([&](std::string_view text) {
        if (text == "\n") {
            written.push_back(current);
            current.clear();
        } else {
            current += text;
        }
    });
    LoadProgram();
    std::optional<int> exit = ExitCodeOf(SelectDetailLevel);

    EXPECT_EQ(exit.value_or(0), c.exitCode);
    if (c.exitCode == 0) {
        EXPECT_EQ(DetailLevel, c.level);
    }
    // A failing run writes one line more after the prompts, the error, which is checked separately
    // below.
    size_t promptLines = written.size() - (c.exitCode ? 1 : 0);
    ASSERT_EQ(promptLines, Prompt.size() * size_t(c.prompts));
    for (size_t i = 0; i < promptLines; ++i) EXPECT_EQ(written[i], Prompt[i % Prompt.size()]);
    if (c.exitCode) {
        EXPECT_NE(written.back().find("106"), std::string::npos) << written.back();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PromptAnswers, ::testing::ValuesIn(Cases));

namespace {

// The values written to CRTC register 9, with the frame during which each
// was written.
std::vector<std::pair<int, int64_t>> ScanLineWrites(void (*effect)()) {
    pc::Machine machine;
    std::vector<std::pair<int, int64_t>> writes;
    uint8_t selected = 0xFF;
    int indexWrites = 0;
    machine.setPortTrace([&](const pc::PortAccess& a) {
        if (!a.write) return;
        if (a.port == 0x3D4) {
            selected = a.value;
            ++indexWrites;
        }
        // The index stays selected between data writes; starting at 0xFF ignores data written
        // before any selection.
        if (a.port == 0x3D5 && selected == 9) writes.emplace_back(a.value, machine.frame());
    });
    effect();
    EXPECT_EQ(indexWrites, 1) << "the register is selected once, before the loop";
    return writes;
}

} // namespace

TEST(TextScreen, CollapseAndExpandStepOncePerFrame) {
    using Effect = std::pair<void (*)(), int>;
    for (auto [effect, first] : {Effect{CollapseTextScreen, 15}, Effect{ExpandTextScreen, 1}}) {
        auto writes = ScanLineWrites(effect);
        ASSERT_EQ(writes.size(), 15u);
        for (size_t i = 0; i < writes.size(); ++i) {
            // Collapse counts 15 down to 1, expand 1 up to 15: at i = 4 they write 11 and 5, four
            // frames after the first write.
            int expected = first == 15 ? 15 - int(i) : 1 + int(i);
            EXPECT_EQ(writes[i].first, expected);
            EXPECT_EQ(writes[i].second, writes[0].second + int64_t(i)) << "one value per frame";
        }
    }
}
