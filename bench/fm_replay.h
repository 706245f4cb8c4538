// The physical limit of a run: its register stream rendered alone through
// the same FM core at the same sample positions, with nothing else to do.
// The benchmarks compare a whole run's wall time with this.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "pc/clock.h"
#include "pc/opl2.h"

extern "C" {
#include <adplug/nukedopl.h>
}

namespace bench {

struct RegisterWrite {
    pc::Time time;
    uint8_t reg, value;
};

// Renders the writes into a fresh core up to `end` and returns the wall
// time in seconds; the checksum of the samples keeps the work from being
// optimised away.
inline double RenderAlone(const std::vector<RegisterWrite>& writes, pc::Time end,
                          int64_t& checksum) {
    auto start = std::chrono::steady_clock::now();
    opl3_chip chip;
    OPL3_Reset(&chip, pc::Opl2::SampleRate);
    int64_t rendered = 0;
    int16_t frame[2];
    auto renderTo = [&](pc::Time t) {
        for (int64_t target = pc::CyclesAt(t, pc::Opl2::SampleRate); rendered < target;
             ++rendered) {
            OPL3_Generate(&chip, frame);
            checksum += frame[0];
        }
    };
    for (const RegisterWrite& w : writes) {
        renderTo(w.time);
        OPL3_WriteReg(&chip, w.reg, w.value);
    }
    renderTo(end);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace bench
