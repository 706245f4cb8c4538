// The register stream replayed through the FM core with one voice at a
// time: melodic channels 1 to 6, the snare and the hi-hat each alone (the
// other voices never keyed), and the whole mix; the A-weighted energy of
// each voice per step, and the filters that measure it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "vgm_steps.h"

namespace songmeter {

constexpr int RenderRate = 49716; // the chip's own rate
constexpr int VoiceCount = 9;     // channels 1 to 6, snare, hi-hat, the mix
constexpr int Snare = 6, HiHat = 7, Mix = 8;
extern const char* const VoiceNames[VoiceCount];

// A second-order section in direct form I, coefficients normalised by a0.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double operator()(double x);
};

// The A-weighting curve (IEC 61672) at `rate`, 0 dB at 1 kHz, as three
// sections; and a second-order Butterworth high-pass.
std::vector<Biquad> AWeighting(double rate);
Biquad HighPass(double hz, double rate);
// The gain in dB of a chain of sections at `hz`.
double GainDb(const std::vector<Biquad>& chain, double hz, double rate);

// The write as the replay of `voice` makes it: key-on bits of the other
// channels cleared, drum bits of the other drums cleared.
Write Solo(const Write& w, int voice);

// The sample of RenderRate at which a write of 44100 Hz happens.
int64_t RenderSample(int64_t vgmSample);

// A-weighted energy (sum of squares, full scale 1, at the show's level) of each voice in each
// step: energy[voice][i] over the samples from step i up to the next step
// (or the segment's silence), steps numbered through all segments in order.
struct VoiceEnergy {
    std::array<std::vector<double>, VoiceCount> energy;
    std::vector<int64_t> samples; // per step, how many samples
};
VoiceEnergy MeasureSteps(const std::vector<Write>& writes, const std::vector<Segment>& segments);

// The whole mix as rendered, at RenderRate, full scale 1, at the show's
// level (before the sound path's DC blocker and resampler).
std::vector<float> RenderMix(const std::vector<Write>& writes);

} // namespace songmeter
