// The chip access: the port pattern of a register write, the register
// arithmetic of the channel and operator writes and the instruments.
#include <gtest/gtest.h>

#include <array>

#include "chip_log.h"
#include "music/music.h"

using namespace music_testing;

namespace {

struct Access {
    uint16_t port;
    int value; // -1 for a read
    bool interruptsOff;
    bool operator==(const Access&) const = default;
};

std::vector<Access> PortsOfOneWrite(bool interruptsBefore, bool& interruptsAfter) {
    pc::Machine machine;
    std::vector<Access> log;
    machine.setPortTrace([&](const pc::PortAccess& a) {
        log.push_back({a.port, a.write ? a.value : -1, !machine.interruptsEnabled()});
    });
    machine.restoreInterrupts(interruptsBefore);
    OplWrite(0x43, 0x55);
    interruptsAfter = machine.interruptsEnabled();
    return log;
}

} // namespace

// Index, six pause reads, data, 35 pause reads, all with the tick held off;
// the interrupt flag is put back as it was, so a write made by the tick
// handler does not enable interrupts inside it.
TEST(OplWrite, IndexPauseDataPauseWithTheTickHeldOff) {
    std::vector<Access> expected = {{0x388, 0x43, true}};
    for (int i = 0; i < 6; ++i) expected.push_back({0x388, -1, true});
    expected.push_back({0x389, 0x55, true});
    for (int i = 0; i < 35; ++i) expected.push_back({0x388, -1, true});

    for (bool before : {true, false}) {
        bool after = !before;
        EXPECT_EQ(PortsOfOneWrite(before, after), expected) << "interrupts on before: " << before;
        EXPECT_EQ(after, before);
    }
}

struct RegisterCase {
    const char* call;
    void (*write)();
    Writes expected;
};

const RegisterCase RegisterCases[] = {
    {"channel 0, A0h", [] { OplWriteChannel(0, 0xA0, 0x12); }, {{0xA0, 0x12}}},
    {"channel 5, B0h", [] { OplWriteChannel(5, 0xB0, 0x34); }, {{0xB5, 0x34}}},
    {"channel 8, B0h", [] { OplWriteChannel(8, 0xB0, 0x56); }, {{0xB8, 0x56}}},
    {"channel register wraps", [] { OplWriteChannel(0x20, 0xF0, 0x78); }, {{0x10, 0x78}}},
    {"operators of channel 1", [] { OplWriteOperators(1, 0x20, 1, 2); }, {{0x20, 1}, {0x23, 2}}},
    {"operators of channel 5", [] { OplWriteOperators(5, 0x40, 3, 4); }, {{0x49, 3}, {0x4C, 4}}},
    {"operators of channel 6", [] { OplWriteOperators(6, 0x60, 5, 6); }, {{0x6A, 5}, {0x6D, 6}}},
    {"operators of channel 7", [] { OplWriteOperators(7, 0x80, 7, 8); }, {{0x90, 7}, {0x93, 8}}},
    {"operators of channel 9", [] { OplWriteOperators(9, 0x80, 9, 10); }, {{0x92, 9}, {0x95, 10}}},
};

TEST(OplWrite, ChannelAndOperatorRegisters) {
    for (const RegisterCase& c : RegisterCases) {
        pc::Machine machine;
        ChipLog log(machine);
        c.write();
        EXPECT_EQ(log.writes, c.expected) << c.call;
    }
}

// The instruments as the voices are listed per channel, the two drum
// operators, the rhythm channels' block and the composite-sine bit.
const Writes InstrumentWrites = {
    // channel 1, main voice
    {0x20, 0x71},
    {0x23, 0x32},
    {0x40, 0x51},
    {0x43, 0x55},
    {0x60, 0xA2},
    {0x63, 0x51},
    {0x80, 0xCB},
    {0x83, 0xE1},
    // channel 2, main voice
    {0x21, 0x71},
    {0x24, 0x32},
    {0x41, 0x51},
    {0x44, 0x55},
    {0x61, 0xA2},
    {0x64, 0x51},
    {0x81, 0xCB},
    {0x84, 0xE1},
    // channel 3, its own voice
    {0x22, 0x11},
    {0x25, 0x11},
    {0x42, 0x1C},
    {0x45, 0x92},
    {0x62, 0xD2},
    {0x65, 0xF1},
    {0x82, 0x84},
    {0x85, 0xA3},
    // channel 4, main voice
    {0x28, 0x71},
    {0x2B, 0x32},
    {0x48, 0x51},
    {0x4B, 0x55},
    {0x68, 0xA2},
    {0x6B, 0x51},
    {0x88, 0xCB},
    {0x8B, 0xE1},
    // channel 5, its own voice
    {0x29, 0xB1},
    {0x2C, 0xB1},
    {0x49, 0x68},
    {0x4C, 0x14},
    {0x69, 0x65},
    {0x6C, 0x74},
    {0x89, 0xDA},
    {0x8C, 0x7F},
    // channel 6, main voice
    {0x2A, 0x71},
    {0x2D, 0x32},
    {0x4A, 0x51},
    {0x4D, 0x55},
    {0x6A, 0xA2},
    {0x6D, 0x51},
    {0x8A, 0xCB},
    {0x8D, 0xE1},
    // snare drum, then hi-hat
    {0x34, 0x1C},
    {0x54, 0x14},
    {0x74, 0xF8},
    {0x94, 0xE5},
    {0x31, 0x11},
    {0x51, 0x19},
    {0x71, 0xF7},
    {0x91, 0x45},
    // block 2 without key-on for channel 6 and the rhythm channels
    {0xB5, 0x08},
    {0xB6, 0x08},
    {0xB7, 0x08},
    {0xB8, 0x08},
    {0x08, 0x80},
};

std::array<uint8_t, 256> ChipState(pc::Machine& machine) {
    std::array<uint8_t, 256> state;
    for (int r = 0; r < 256; ++r) state[r] = machine.opl().reg(uint8_t(r));
    return state;
}

TEST(Instruments, SixtyOneWritesInOrderAndTheSameStateWhenRepeated) {
    pc::Machine machine;
    ChipLog log(machine);
    SetupInstruments();
    ASSERT_EQ(InstrumentWrites.size(), 61u);
    EXPECT_EQ(log.take(), InstrumentWrites);
    std::array<uint8_t, 256> once = ChipState(machine);
    SetupInstruments();
    EXPECT_EQ(log.take(), InstrumentWrites);
    EXPECT_EQ(ChipState(machine), once);
}
