#include "sound.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "error.h"
#include "pc/opl2.h"

namespace host {

// The songs at full volume are the loudest the show gets. Played whole
// through this path at a gain of 1, song A peaks at about 3500 of 32768
// and song B at about 3800 (-19.4 and -18.7 dBFS; tests/host/level_test.cpp),
// whole shows at up to 3850 (-18.6 dBFS; detail levels 1, 3 and 5, seeds 1
// and 7): the phases of the voices differ from run to run. A gain of 7
// puts the loudest show measured at -1.7 dBFS.
const float SoundPath::Gain = 7.0f;

namespace {

constexpr size_t OutputBlock = 4096;

// The DC blocker's pole: a first-order high-pass at 5 Hz at the chip's
// rate, far below the lowest note of the songs (F1, 43.7 Hz).
constexpr double DcPole = 1.0 - 2.0 * 3.14159265358979 * 5.0 / pc::Opl2::SampleRate;

// The output in 16 bits: rounded to the nearest step. The clamp only guards
// the format; the gain keeps the show well inside it.
int16_t ToPcm(float sample) {
    float scaled = std::nearbyint(sample * 32768.0f);
    return int16_t(std::clamp(scaled, -32768.0f, 32767.0f));
}

} // namespace

SoundPath::SoundPath(Sink sink) : sink_(std::move(sink)), output_(OutputBlock), pcm_(OutputBlock) {
    // High quality, linear phase: the default of libsoxr. Its output does
    // not depend on how the input is split into blocks.
    soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    resampler_ = soxr_create(double(pc::Opl2::SampleRate), double(OutputRate), 1, &error, nullptr,
                             &quality, &runtime);
    if (error) throw Error(OutputExitCode, std::string("the resampler cannot start: ") + error);
}

SoundPath::~SoundPath() {
    soxr_delete(resampler_);
}

// The chip's output has a DC offset that changes with the notes (the
// voices' waveforms are not all symmetric); the blocker takes it out before
// the level is set.
void SoundPath::feed(const int16_t* chipSamples, size_t count) {
    input_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        double x = chipSamples[i];
        dcOut_ = x - dcIn_ + DcPole * dcOut_;
        dcIn_ = x;
        input_[i] = float(dcOut_ * (Gain / 32768.0));
    }
    drain(input_.data(), count);
}

// Passes the input through the resampler, delivering every block it gives.
// A null input asks for the resampler's tail.
void SoundPath::drain(const float* input, size_t count) {
    size_t used = 0;
    for (;;) {
        size_t taken = 0, produced = 0;
        soxr_process(resampler_, input ? input + used : nullptr, count - used, &taken,
                     output_.data(), output_.size(), &produced);
        used += taken;
        deliver(produced);
        if (produced < output_.size() && used == count) return;
    }
}

void SoundPath::deliver(size_t count) {
    count = size_t(std::min(int64_t(count), limit_ - delivered_));
    for (size_t i = 0; i < count; ++i) pcm_[i] = ToPcm(output_[i]);
    if (count) sink_(pcm_.data(), count);
    delivered_ += int64_t(count);
}

void SoundPath::finish(pc::Time end) {
    limit_ = pc::CyclesAt(end, OutputRate);
    drain(nullptr, 0);
    // Silence makes up the part of a sample that the resampler rounded away.
    std::fill(output_.begin(), output_.end(), 0.0f);
    while (delivered_ < limit_) deliver(output_.size());
}

} // namespace host
