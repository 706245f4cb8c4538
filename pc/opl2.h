// The OPL2 FM chip at ports 388h (index write, status read) and 389h (data
// write). The sound itself comes from the Nuked OPL3 core packaged with
// AdPlug, run in its OPL2-compatible mode at the chip's own rate. Every data
// write is stamped with virtual time: the samples up to that time are
// rendered first, then the register changes, so timing is sample-exact.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "clock.h"
#include "ports.h"

struct _opl3_chip;

namespace pc {

class Opl2 {
  public:
    static constexpr int SampleRate = 49716; // 14.31818 MHz / 288
    // A YM3812 whose timers are stopped answers a status read with 06h.
    static constexpr uint8_t IdleStatus = 0x06;

    // Receives the chip's output, mono, at SampleRate, in blocks.
    using SampleSink = std::function<void(const int16_t* samples, size_t count)>;
    // Receives every register write with its time.
    using WriteSink = std::function<void(Time time, uint8_t reg, uint8_t value)>;

    Opl2();
    ~Opl2();

    static bool handles(uint16_t port) { return port == OplIndexPort || port == OplDataPort; }
    uint8_t in(uint16_t port) const { return port == OplIndexPort ? IdleStatus : 0xFF; }
    void out(uint16_t port, uint8_t value, Time now);

    // Renders the output up to time t. Without a sample sink the chip only
    // keeps its registers, which costs nothing.
    void renderUntil(Time t);
    void setSampleSink(SampleSink sink) { sampleSink_ = std::move(sink); }
    void setWriteSink(WriteSink sink) { writeSink_ = std::move(sink); }

    uint8_t reg(uint8_t index) const { return registers_[index]; }

  private:
    std::unique_ptr<_opl3_chip> chip_;
    std::array<uint8_t, 256> registers_{};
    uint8_t index_ = 0;
    int64_t rendered_ = 0;
    std::vector<int16_t> block_;
    SampleSink sampleSink_;
    WriteSink writeSink_;
};

} // namespace pc
