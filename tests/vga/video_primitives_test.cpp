/*
 * Checks the video primitives from outside, by the port accesses they make, the simulated time
 * they take and the keys they consume. The primitives take no machine argument, so each test first
 * constructs a pc::Machine for them to act on. The colour tests record port traffic through Trace,
 * while the others read the machine's clock, frame count and keyboard queue.
 */
#include <gtest/gtest.h>

#include "test_machine.h"
#include "vga/video.h"

using namespace testing_support;

namespace {

// The hook holds a reference to the local `log`, so it must be removed before returning.
std::vector<pc::PortAccess> Trace(pc::Machine& machine, const std::function<void()>& body) {
    std::vector<pc::PortAccess> log;
    machine.setPortTrace([&](const pc::PortAccess& a) { log.push_back(a); });
    body();
    machine.setPortTrace(nullptr);
    return log;
}

} // namespace

TEST(SetColor, WritesIndexThenRedGreenBlue) {
    pc::Machine machine;
    auto log = Trace(machine, [] { SetColor(200, 10, 20, 30); });
    ASSERT_EQ(log.size(), 4u);
    uint16_t ports[] = {0x3C8, 0x3C9, 0x3C9, 0x3C9};
    uint8_t values[] = {200, 10, 20, 30};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(log[i].write);
        EXPECT_EQ(log[i].port, ports[i]);
        EXPECT_EQ(log[i].value, values[i]);
    }
}

TEST(ReadColor, SetsTheReadIndexAndReadsBackWhatWasWritten) {
    pc::Machine machine;
    SetColor(7, 63, 0, 33);
    // Entry 8 is written last, so a read that relied on the index left by the writes would not
    // return entry 7.
    SetColor(8, 1, 2, 3);
    uint8_t r = 0, g = 0, b = 0;
    auto log = Trace(machine, [&] { ReadColor(7, r, g, b); });
    EXPECT_EQ(std::tie(r, g, b), std::make_tuple(uint8_t(63), uint8_t(0), uint8_t(33)));
    ASSERT_EQ(log.size(), 4u);
    EXPECT_TRUE(log[0].write);
    EXPECT_EQ(log[0].port, 0x3C7);
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(log[i].port, 0x3C9);
}

TEST(WaitRetrace, CalledDuringARetraceWaitsForTheNextOne) {
    pc::Machine machine;
    WaitRetrace();
    EXPECT_EQ(machine.frame(), 1);
    ASSERT_TRUE(pc::Vga::InRetrace(machine.now()));
    WaitRetrace(); // still in retrace 1 when called
    EXPECT_EQ(machine.frame(), 2);
    // The wait must end within two I/O cycles of the start of frame 2.
    EXPECT_LT(machine.now() - 2 * pc::FramePeriod, 2 * pc::IoCycle);
    WaitRetrace();
    WaitRetrace();
    EXPECT_EQ(machine.frame(), 4) << "two calls in a row take two frames";
}

TEST(PollEscape, ReturnsAtOnceWithoutKeysAndTakesOneKeyPerCall) {
    pc::Machine machine;
    pc::Time before = machine.now();
    EXPECT_FALSE(PollEscape());
    // Under a hundredth of a frame, which rules out waiting for a retrace or a key.
    EXPECT_LT(machine.now() - before, pc::FramePeriod / 100);
    // The three calls take 'a', Esc and 'b' in turn, so only the second returns true.
    for (uint8_t key : {uint8_t('a'), EscKey, uint8_t('b')}) machine.keyboard().push(key);
    EXPECT_FALSE(PollEscape());
    EXPECT_EQ(machine.keyboard().count(), 2);
    EXPECT_TRUE(PollEscape());
    EXPECT_FALSE(PollEscape());
    EXPECT_FALSE(machine.keyboard().available());
}
