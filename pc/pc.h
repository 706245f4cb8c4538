// The PC as the demo sees it: the narrow set of services that a real-mode
// program on a VGA machine with DOS reaches through ports, the interrupt
// table, the BIOS, DOS and the console library. This is the only header of
// the machine that the demo includes.
#pragma once

#include <cstdint>
#include <string_view>

#include "ports.h"

namespace pc {

// The first megabyte of the address space. Conventional memory is used by
// segment (address = segment x 16); the VGA's mode 13h frame buffer is the
// 64 KiB at segment A000h.
extern uint8_t Memory[0x100000];

constexpr uint8_t* SegmentBase(uint16_t segment) {
    return Memory + uint32_t(segment) * 16;
}

// I/O ports. Every access costs one bus cycle of virtual time, and a timer
// interrupt that has become due is taken at an access while interrupts are
// enabled.
void PortOut(uint16_t port, uint8_t value);
uint8_t PortIn(uint16_t port);

// The interrupt flag. DisableInterrupts clears it and tells whether it was
// set (as PUSHF then CLI); RestoreInterrupts puts that state back (POPF).
// Handlers run with the flag clear.
bool DisableInterrupts();
void RestoreInterrupts(bool enabled);

// The interrupt vector table. A vector is the handler's address.
// The vectors the demo uses are in pc/ports.h.
using InterruptHandler = void (*)();
InterruptHandler GetInterruptVector(uint8_t number);
void SetInterruptVector(uint8_t number, InterruptHandler handler);

// BIOS video service: set a video mode (03h text 80 x 25, 13h 320 x 200 x
// 256), which clears the screen and loads the mode's registers and palette.
void SetVideoMode(uint8_t mode);

// BIOS keyboard service: is a key waiting, and read one (its character code).
bool KeyPressed();
uint8_t ReadKey();

// DOS: end the program with an exit code. Does not return.
[[noreturn]] void Terminate(int exitCode);

// DOS: the time of day in hundredths of a second since midnight.
uint32_t TimeOfDay();

// The console library: the video mode recorded when the program started
// (a text mode), a line of output, and the read of an integer that then
// drops the rest of the input line. A read that finds no valid integer
// reports the input error and ends the program with exit code 106.
uint8_t StartupVideoMode();
void ConsoleWriteLine(std::string_view text);
int32_t ConsoleReadInteger();

// The runtime library's random generator: Randomize seeds it from the time
// of day; Random(m) is uniform in 0 to m - 1 (0 when m is 0).
void Randomize();
uint16_t Random(uint16_t range);

// A loop that the demo leaves unpaced charges the processor time of one
// pass, in microseconds, so that it takes virtual time as on a real machine.
void ChargeProcessorTime(uint32_t microseconds);

} // namespace pc
