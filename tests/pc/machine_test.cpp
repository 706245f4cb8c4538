#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/pc.h"
#include "test_machine.h"

using namespace testing_support;

namespace {

int ticks = 0;
void CountTick() {
    ++ticks;
}

// Reads the retrace status until it changes twice: out of a retrace, then
// into the next one, like the demo's retrace wait.
void WaitForRetrace() {
    while (pc::PortIn(0x3DA) & 8) {
    }
    while (!(pc::PortIn(0x3DA) & 8)) {
    }
}

std::string steps; // what the program below did, in order
void Load() {
    steps += "load ";
}
void EndWith7() {
    steps += "main ";
    pc::Terminate(7);
}
void JustReturn() {
    steps += "main ";
}

} // namespace

// A program runs as DOS starts it: loaded, then its main until it ends
// through DOS with its exit code, or returns (exit code 0).
TEST(Run, LoadsTheProgramThenRunsItToItsExitCode) {
    pc::Machine machine;
    steps.clear();
    EXPECT_EQ(machine.run(Load, EndWith7), 7);
    EXPECT_EQ(machine.run(Load, JustReturn), 0);
    EXPECT_EQ(steps, "load main load main ");
}

namespace {

// A program whose data holds a field of four bytes, set when it loads; its
// main keeps what it finds there.
uint8_t field[4];
std::string found;
void LoadField() {
    std::fill(std::begin(field), std::end(field), uint8_t('x'));
}
void KeepField() {
    found.assign(std::begin(field), std::end(field));
}

} // namespace

// The loader lays its patches over the loaded data before main starts, on
// every run, and zeroes what a short patch leaves of its field; a patch
// larger than its field is refused.
TEST(Run, PatchesTheLoadedProgramsDataBeforeMain) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::string found;
    };
    const Case cases[] = {
        {{'a', 'b', 'c', 'd'}, "abcd"},
        {{'a', 'b'}, std::string("ab\0\0", 4)},
        {{}, std::string(4, '\0')},
    };
    for (const Case& c : cases) {
        pc::Machine machine;
        machine.setProgramPatches({{field, c.bytes}});
        for (int run = 0; run < 2; ++run) {
            found.clear();
            EXPECT_EQ(machine.run(LoadField, KeepField), 0);
            EXPECT_EQ(found, c.found) << "run " << run;
        }
    }
    pc::Machine machine;
    found.clear();
    machine.run(LoadField, KeepField);
    EXPECT_EQ(found, "xxxx") << "a machine without patches";
    EXPECT_THROW(machine.setProgramPatches({{field, std::vector<uint8_t>(5, 'y')}}),
                 std::invalid_argument);
    EXPECT_THROW(machine.setProgramPatches({{std::span(field).first(2), {'a', 'b', 'c'}}}),
                 std::invalid_argument);
}

namespace {

void WriteALine() {
    pc::ConsoleWriteLine("Select detail level:");
}
void WriteWithoutLineEnd() {
    pc::Machine::Current().console().write("3");
}
void EndAtOnce() {
    pc::Terminate(3);
}
void AnswerNotANumber() {
    pc::ConsoleReadInteger();
}

} // namespace

// The program's end returns to DOS, which shows its prompt again at the
// start of a line: below what the program wrote, on a new line where the
// program left the cursor inside one, and after any way of ending.
TEST(Run, DosShowsItsPromptAgainWhenTheProgramEnds) {
    struct Case {
        const char* name;
        void (*main)();
        std::vector<std::string> rows; // the text screen's first rows afterwards
    };
    const Case cases[] = {
        {"a line written", WriteALine, {"C:\\>frostnight", "Select detail level:", "C:\\>"}},
        {"a line left open", WriteWithoutLineEnd, {"C:\\>frostnight", "3", "C:\\>"}},
        {"ended at once", EndAtOnce, {"C:\\>frostnight", "C:\\>", ""}},
        {"an input error",
         AnswerNotANumber,
         {"C:\\>frostnight",
          "Error 106: invalid numeric input (the input ended before a number was "
          "entered).",
          "C:\\>"}},
    };
    for (const Case& c : cases) {
        pc::Machine machine;
        machine.typeCommand("frostnight");
        machine.run(Load, c.main);
        std::vector<std::string> rows;
        for (size_t row = 0; row < c.rows.size(); ++row) rows.push_back(TextRow(machine, int(row)));
        EXPECT_EQ(rows, c.rows) << c.name;
        int promptRow = int(c.rows.size()) - (c.rows.back().empty() ? 2 : 1);
        EXPECT_EQ(machine.vga().cursorOffset(), promptRow * pc::Vga::TextColumns + 4)
            << c.name << ": the cursor is not after the prompt";
    }
}

// Before a machine exists, and after the last one has ended, the system's
// calls end the program with a message instead of following a null pointer.
TEST(MachineDeathTest, CallsWithNoMachineEndWithAMessage) {
    const char* message = "while none exists";
    EXPECT_DEATH(pc::PortIn(0x3DA), message);
    {
        pc::Machine machine;
        EXPECT_EQ(&pc::Machine::Current(), &machine);
    }
    EXPECT_DEATH(pc::PortOut(0x3C8, 0), message);
}

TEST(Clock, FrameAndTickRatesOverTenMinutesHaveNoDrift) {
    pc::Machine machine;
    Recorder recorder;
    machine.setObserver(&recorder);
    ticks = 0;
    pc::SetInterruptVector(pc::TimerTickVector, CountTick);
    constexpr int Frames = 42052; // ten minutes at 70.086 Hz
    for (int i = 0; i < Frames; ++i) WaitForRetrace();

    ASSERT_EQ(recorder.frames.size(), size_t(Frames));
    double seconds = double(recorder.frames.back().time) / double(pc::TimeUnitsPerSecond);
    double frameRate = Frames / seconds;
    EXPECT_NEAR(frameRate, 25175000.0 / (800 * 449), 25175000.0 / (800 * 449) * 1e-6);
    // Every frame begins exactly on its own edge, whatever came before.
    for (const ShownFrame& f : recorder.frames) ASSERT_EQ(f.time, f.number * pc::FramePeriod);
    double elapsed = double(machine.now()) / double(pc::TimeUnitsPerSecond);
    double tickRate = ticks / elapsed;
    EXPECT_NEAR(tickRate, 1193182.0 / 65536, 1193182.0 / 65536 * 1e-6 + 1.0 / elapsed);
    EXPECT_EQ(ticks, machine.now() / pc::TickPeriod);
}

TEST(Interrupts, TickWaitsWhileDisabledAndOnlyOneIsKept) {
    pc::Machine machine;
    ticks = 0;
    pc::SetInterruptVector(pc::TimerTickVector, CountTick);
    bool was = pc::DisableInterrupts();
    EXPECT_TRUE(was);
    // Three tick periods pass with interrupts disabled.
    while (machine.now() < 3 * pc::TickPeriod + pc::IoCycle) pc::PortIn(0x80);
    EXPECT_EQ(ticks, 0);
    pc::RestoreInterrupts(was);
    EXPECT_EQ(ticks, 0) << "the tick is taken at an access, not at the flag change";
    pc::PortIn(0x80);
    EXPECT_EQ(ticks, 1) << "the PIC holds one request";
    while (machine.now() < 4 * pc::TickPeriod + pc::IoCycle) pc::PortIn(0x80);
    EXPECT_EQ(ticks, 2);
}

namespace {

std::vector<pc::Time> handlerTimes;
void RecordTickTime() {
    EXPECT_FALSE(pc::Machine::Current().interruptsEnabled()) << "handlers run with the flag clear";
    handlerTimes.push_back(pc::Machine::Current().now());
}

// The times at which each of a series of retrace waits returns, and those
// at which the tick handler ran.
std::pair<std::vector<pc::Time>, std::vector<pc::Time>> RetraceWaits(bool fusion) {
    pc::Machine machine;
    machine.setPollFusion(fusion);
    handlerTimes.clear();
    pc::SetInterruptVector(pc::TimerTickVector, RecordTickTime);
    std::vector<pc::Time> returns;
    for (int i = 0; i < 300; ++i) {
        WaitForRetrace();
        returns.push_back(machine.now());
        // Some work of irregular length between the waits.
        for (int j = 0; j < (i * 37) % 500; ++j) pc::PortOut(0x80, 0);
    }
    return {returns, handlerTimes};
}

} // namespace

TEST(PollFusion, StatusPollingLeavesAtTheSameTimesAsReadByRead) {
    auto fused = RetraceWaits(true);
    auto plain = RetraceWaits(false);
    EXPECT_EQ(fused.first, plain.first);
    EXPECT_EQ(fused.second, plain.second);
    EXPECT_GT(fused.second.size(), 60u);
}

TEST(Dac, AutoIncrementsAndKeepsSixBits) {
    pc::Machine machine;
    pc::PortOut(0x3C8, 254);
    for (uint8_t v : {1, 2, 3, 0xFF, 0x40, 0x3F}) pc::PortOut(0x3C9, v);
    const auto& dac = machine.vga().dac();
    EXPECT_EQ(dac[254 * 3 + 0], 1);
    EXPECT_EQ(dac[254 * 3 + 2], 3);
    EXPECT_EQ(dac[255 * 3 + 0], 63);
    EXPECT_EQ(dac[255 * 3 + 1], 0);
    EXPECT_EQ(dac[255 * 3 + 2], 63);
    pc::PortOut(0x3C7, 254);
    std::vector<uint8_t> read;
    for (int i = 0; i < 6; ++i) read.push_back(pc::PortIn(0x3C9));
    EXPECT_EQ(read, (std::vector<uint8_t>{1, 2, 3, 63, 0, 63}));
}

TEST(Keyboard, HoldsFifteenKeysInOrder) {
    pc::Keyboard keyboard;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(keyboard.push(uint8_t('a' + i)), i < 15);
    std::string keys;
    while (keyboard.available()) keys += char(keyboard.read());
    EXPECT_EQ(keys, "abcdefghijklmno");
}

TEST(DebugPort, LinesBecomeMarkers) {
    pc::Machine machine;
    Recorder recorder;
    machine.setObserver(&recorder);
    for (char c : std::string("snowfall\nsleigh\nunfinished")) pc::PortOut(0xE9, uint8_t(c));
    ASSERT_EQ(recorder.markers.size(), 2u);
    EXPECT_EQ(recorder.markers[0].first, "snowfall");
    EXPECT_EQ(recorder.markers[1].first, "sleigh");
}

TEST(Break, RunsTheProgramsHandlerThenEndsWith130) {
    static bool handled;
    handled = false;
    pc::Machine machine;
    pc::SetInterruptVector(pc::BreakVector, [] { handled = true; });
    machine.requestBreak();
    bool was = pc::DisableInterrupts();
    pc::PortIn(0x80); // not taken while interrupts are disabled
    EXPECT_FALSE(handled);
    pc::RestoreInterrupts(was);
    EXPECT_EQ(ExitCodeOf([] { pc::PortIn(0x80); }), pc::UserBreakExitCode);
    EXPECT_TRUE(handled);
}

// A program that waits for a key that never comes (the scroller waiting for
// Esc) runs the clock up to the longest run, where the machine breaks it
// off as the user would: the program's handler runs, the run ends with 130
// and says why, and the clock has not gone past its limit by more than a
// frame.
TEST(Break, TheLongestRunEndsAWaitThatNothingEnds) {
    static bool handled;
    handled = false;
    pc::Machine machine;
    pc::SetInterruptVector(pc::BreakVector, [] { handled = true; });
    EXPECT_EQ(ExitCodeOf([] { pc::ReadKey(); }), pc::UserBreakExitCode);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(machine.runLimitReached());
    EXPECT_GE(machine.now(), pc::LongestRun);
    EXPECT_LE(machine.now(), pc::LongestRun + pc::FramePeriod);
}
