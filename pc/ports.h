// The PC's hardware facts that the machine emulates and the demo programs:
// I/O ports and their status bits, the CRT controller register the demo
// steps, the interrupt vectors it hooks and the BIOS video modes it sets.
#pragma once

#include <cstdint>

namespace pc {

// The VGA's colour DAC: the entry to read or write next, then three 6-bit
// components per entry through the data port, the index moving on by itself.
constexpr uint16_t DacReadIndexPort = 0x3C7;
constexpr uint16_t DacWriteIndexPort = 0x3C8;
constexpr uint16_t DacDataPort = 0x3C9;

// The CRT controller: a register's index, then its value.
constexpr uint16_t CrtcIndexPort = 0x3D4;
constexpr uint16_t CrtcDataPort = 0x3D5;
// Bits 0-4: the scan lines of a character row (or pixel row), less one.
constexpr uint8_t MaxScanLineRegister = 9;

// Input status 1: bit 3 is set during the vertical retrace, bit 0 whenever
// the display is blanked (so during the retrace as well).
constexpr uint16_t InputStatusPort = 0x3DA;
constexpr uint8_t RetraceBit = 0x08;
constexpr uint8_t DisplayDisabledBit = 0x01;

// The OPL2 FM chip: the register index (a read gives the status), then the
// register's value.
constexpr uint16_t OplIndexPort = 0x388;
constexpr uint16_t OplDataPort = 0x389;

// A byte written here goes to the host; a real PC ignores it.
constexpr uint16_t DebugPort = 0xE9;

constexpr uint8_t TimerTickVector = 0x1C; // the user hook of the BIOS timer tick
constexpr uint8_t BreakVector = 0x23;     // DOS calls it on a user break

// BIOS video modes: 80 x 25 colour text, and 320 x 200 with 256 colours.
constexpr uint8_t TextMode = 0x03;
constexpr uint8_t GraphicsMode = 0x13;

} // namespace pc
