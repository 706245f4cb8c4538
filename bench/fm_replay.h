// The physical limit of a run: its register stream rendered alone through
// the same FM core at the same sample positions, with nothing else to do.
// The benchmarks compare a whole run's wall time with this.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "paired.h"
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

// The register stream of `run` (which records it and gives the run's end)
// made in a child process, so that the parent's own state stays as loaded.
inline void RecordInChild(const std::function<pc::Time(std::vector<RegisterWrite>*)>& run,
                          std::vector<RegisterWrite>& stream, pc::Time& end) {
    TimeInChild(
        [&](int fd) {
            std::vector<RegisterWrite> writes;
            pc::Time at = run(&writes);
            size_t count = writes.size();
            if (!SendAll(fd, &at, sizeof at) || !SendAll(fd, &count, sizeof count) ||
                !SendAll(fd, writes.data(), count * sizeof writes[0]))
                _exit(1);
        },
        [&](FILE* in) {
            size_t count = 0;
            if (std::fread(&end, sizeof end, 1, in) != 1 ||
                std::fread(&count, sizeof count, 1, in) != 1)
                return false;
            stream.resize(count);
            return std::fread(stream.data(), sizeof stream[0], count, in) == count;
        });
}

// The stream rendered alone through the FM core in a child, timed whole;
// `pinned`: on BenchCores().
inline double CoreAloneInChild(const std::vector<RegisterWrite>& writes, pc::Time end,
                               bool pinned = false) {
    return TimeInChild([&](int fd) {
        if (pinned && !PinToBenchCores()) _exit(1);
        int64_t checksum = 0;
        RenderAlone(writes, end, checksum);
        SendAll(fd, &checksum, sizeof checksum);
    });
}

} // namespace bench
