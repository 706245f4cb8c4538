// The chip's sound as the listener hears it: the OPL2's mono output at its
// own rate of 49716 Hz, freed of its DC offset, set to the show's level and
// resampled to 48 kHz by libsoxr. Every front end and every output takes its
// samples from here, so one run sounds the same, bit for bit, wherever it
// goes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "pc/clock.h"

struct soxr;

namespace host {

class SoundPath {
  public:
    static constexpr int OutputRate = 48000;
    // One level for the whole show and every front end: the loudest passage
    // of the show peaks a little below full scale (see sound.cpp).
    static const float Gain;

    // Receives the output, mono, at OutputRate, in blocks.
    using Sink = std::function<void(const int16_t* samples, size_t count)>;

    explicit SoundPath(Sink sink);
    ~SoundPath();
    SoundPath(const SoundPath&) = delete;
    SoundPath& operator=(const SoundPath&) = delete;

    // The chip's samples, in order, in blocks of any size.
    void feed(const int16_t* chipSamples, size_t count);
    // The sound ends at virtual time `end`: the resampler gives out what it
    // still holds, and the output is made exactly as long as the run,
    // CyclesAt(end, OutputRate) samples.
    void finish(pc::Time end);

    int64_t delivered() const { return delivered_; }

  private:
    void drain(const float* input, size_t count);
    void deliver(size_t count);

    soxr* resampler_;
    Sink sink_;
    double dcIn_ = 0, dcOut_ = 0; // the DC blocker's last input and output
    std::vector<float> input_;
    std::vector<float> output_;
    std::vector<int16_t> pcm_;
    int64_t delivered_ = 0;
    int64_t limit_ = INT64_MAX; // the run's length, once it is known
};

} // namespace host
