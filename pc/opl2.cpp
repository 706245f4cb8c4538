/*
 * Turns timed port writes into register changes on the emulated chip, and elapsed virtual time
 * into sample blocks for the sink.
 */
#include "opl2.h"

extern "C" {
#include <adplug/nukedopl.h>
}

namespace pc {

Opl2::Opl2() : chip_(std::make_unique<_opl3_chip>()) {
    OPL3_Reset(chip_.get(), SampleRate);
}

// Defined here, where _opl3_chip is a complete type, as unique_ptr needs to delete it.
Opl2::~Opl2() = default;

void Opl2::out(uint16_t port, uint8_t value, Time now) {
    if (port == OplIndexPort) {
        index_ = value;
        return;
    }
    renderUntil(now);
    registers_[index_] = value;
    OPL3_WriteReg(chip_.get(), index_, value);
    if (writeSink_) writeSink_(now, index_, value);
}

void Opl2::renderUntil(Time t) {
    int64_t target = CyclesAt(t, SampleRate);
    if (target <= rendered_) return;
    if (!sampleSink_) {
        // Skipped samples count as rendered, so a sink set later gets no backlog.
        rendered_ = target;
        return;
    }
    block_.resize(size_t(target - rendered_));
    int16_t frame[2];
    for (int16_t& sample : block_) {
        // In OPL2 mode both output channels carry the same mono signal.
        OPL3_Generate(chip_.get(), frame);
        sample = frame[0];
    }
    rendered_ = target;
    sampleSink_(block_.data(), block_.size());
}

} // namespace pc
