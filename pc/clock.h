// Virtual time of the emulated PC.
//
// One integer clock drives every device. Its unit is chosen so that both
// crystal-derived periods are whole numbers: the VGA pixel clock of
// 25.175 MHz and the timer chip's 1.193182 MHz. A second is
// 25175000 x 1193182 / 2 units, so one pixel clock is 596591 units and one
// timer clock 12587500 units. Device edges are computed from the clock by
// multiplication, never accumulated, so nothing drifts over a run.
#pragma once

#include <cstdint>
#include <numeric>

namespace pc {

using Time = int64_t;

constexpr Time TimeUnitsPerSecond = 15019178425000;
constexpr Time PixelClock = 596591;   // units per VGA dot clock
constexpr Time TimerClock = 12587500; // units per timer-chip clock

// 800 dots by 449 lines per frame: 70.086 frames a second.
constexpr Time FramePeriod = 800 * 449 * PixelClock;
// The same in seconds, for what is counted in them (key scripts, pacing,
// progress); the clock itself never leaves whole units.
constexpr double FramesPerSecond = double(TimeUnitsPerSecond) / double(FramePeriod);
constexpr double FrameSeconds = double(FramePeriod) / double(TimeUnitsPerSecond);
// And exactly, in lowest terms, for outputs that carry the rate as a
// fraction (the video's 25175000/359200 frames a second).
constexpr int64_t FrameRateNumerator =
    TimeUnitsPerSecond / std::gcd(TimeUnitsPerSecond, FramePeriod);
constexpr int64_t FrameRateDenominator = FramePeriod / std::gcd(TimeUnitsPerSecond, FramePeriod);
// The retrace bit stays set through the vertical blanking interval, 40
// lines (1.27 ms). That is longer than the music's timer interrupt (under a
// millisecond), so a retrace wait that the tick interrupts never misses its
// frame.
constexpr Time RetraceLength = 40 * 800 * PixelClock;
// The BIOS timer tick: 65536 timer clocks, 18.2065 a second.
constexpr Time TickPeriod = 65536 * TimerClock;
// One access to an I/O port on the ISA bus: about a microsecond.
constexpr Time IoCycle = TimeUnitsPerSecond / 1000000;
// A BIOS or DOS service call: a few microseconds.
constexpr Time ServiceCallCost = 5 * IoCycle;

// The longest run the machine allows: 72 hours of virtual time, far below
// the 614,106 s (7.1 days) at which the 64-bit count would overflow. The
// machine ends a run that reaches it (see Machine::runLimitReached).
constexpr int64_t LongestRunSeconds = 72 * 3600;
constexpr Time LongestRun = LongestRunSeconds * TimeUnitsPerSecond;

// Whole microseconds elapsed at time t (rounded down).
inline int64_t ToMicroseconds(Time t) {
    return int64_t(__int128(t) * 1000000 / TimeUnitsPerSecond);
}

// The number of whole periods of a clock of `rate` Hz that have begun by t
// (sample counts of the sound chip, the audio output and the VGM file).
inline int64_t CyclesAt(Time t, int64_t rate) {
    return int64_t(__int128(t) * rate / TimeUnitsPerSecond);
}

// The time at which cycle n of a clock of `rate` Hz begins (rounded up).
inline Time TimeOfCycle(int64_t n, int64_t rate) {
    return Time((__int128(n) * TimeUnitsPerSecond + rate - 1) / rate);
}

} // namespace pc
