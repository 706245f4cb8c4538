/*
 * Measures how loud each voice is in each step by replaying the register writes through the OPL3
 * emulator. Solo silences the other voices in the stream, Replay renders it, and MeasureSteps
 * A-weights the samples and sums their squares over the span of each step. The results are indexed
 * by step, counted through all segments in order. RenderMix gives the whole mix unweighted.
 * RenderSample converts all times, so writes, spans and mix share one sample count.
 */
#include "voice_levels.h"

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <thread>

#include "host/sound.h"

extern "C" {
#include <adplug/nukedopl.h>
}

namespace songmeter {

const char* const VoiceNames[VoiceCount] = {"ch1", "ch2",   "ch3",   "ch4", "ch5",
                                            "ch6", "snare", "hihat", "mix"};

// The filter keeps its last two inputs and outputs, so each signal needs its own copy, fed sample
// by sample without gaps.
double Biquad::operator()(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
}

namespace {

constexpr double Pi = std::numbers::pi;

// The analog section (B2 s^2 + B1 s + B0) / (A2 s^2 + A1 s + A0) by the
// bilinear transform at `rate`.
Biquad Bilinear(double B2, double B1, double B0, double A2, double A1, double A0, double rate) {
    // Puts s = k (1 - z^-1) / (1 + z^-1) into the section and divides by a0, since the filter
    // assumes a leading denominator coefficient of 1.
    double k = 2 * rate, kk = k * k;
    double a0 = A2 * kk + A1 * k + A0;
    return {(B2 * kk + B1 * k + B0) / a0, 2 * (B0 - B2 * kk) / a0, (B2 * kk - B1 * k + B0) / a0,
            2 * (A0 - A2 * kk) / a0, (A2 * kk - A1 * k + A0) / a0};
}

// A pole frequency in rad/s, prewarped so that the digital filter puts it
// where the analog one has it.
double Warped(double hz, double rate) {
    return 2 * rate * std::tan(Pi * hz / rate);
}

std::complex<double> Response(const Biquad& q, double hz, double rate) {
    std::complex<double> z1 = std::polar(1.0, -2 * Pi * hz / rate), z2 = z1 * z1;
    return (q.b0 + q.b1 * z1 + q.b2 * z2) / (1.0 + q.a1 * z1 + q.a2 * z2);
}

} // namespace

std::vector<Biquad> AWeighting(double rate) {
    // The corner frequencies of the A-weighting curve: the lowest and the highest are double
    // poles, the two between are single and share the last section.
    double w1 = Warped(20.598997, rate), w2 = Warped(107.65265, rate), w3 = Warped(737.86223, rate),
           w4 = Warped(12194.217, rate);
    std::vector<Biquad> chain = {Bilinear(1, 0, 0, 1, 2 * w1, w1 * w1, rate),
                                 Bilinear(1, 0, 0, 1, 2 * w4, w4 * w4, rate),
                                 Bilinear(0, 0, 1, 1, w2 + w3, w2 * w3, rate)};
    // Sets the chain to 0 dB at 1 kHz. Scaling one section is enough because the gains multiply: a
    // chain at -2 dB there gets the factor 10^0.1 = 1.26.
    double gain = std::pow(10, -GainDb(chain, 1000, rate) / 20);
    chain[2].b0 *= gain, chain[2].b1 *= gain, chain[2].b2 *= gain;
    return chain;
}

Biquad HighPass(double hz, double rate) {
    // This alpha is sin(w) / 2Q with Q = 1 / sqrt(2), a Butterworth response that is 3 dB down at
    // `hz`.
    double w = 2 * Pi * hz / rate, c = std::cos(w), alpha = std::sin(w) / std::sqrt(2.0);
    double a0 = 1 + alpha;
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

double GainDb(const std::vector<Biquad>& chain, double hz, double rate) {
    std::complex<double> h = 1;
    for (const Biquad& q : chain) h *= Response(q, hz, rate);
    return 20 * std::log10(std::abs(h));
}

// Another channel's write loses only its key-on bit and keeps its pitch. In BDh the top three bits
// stay, rhythm mode among them, and of the drums only the voice's own: 29h becomes 28h for the
// snare, 21h for the hi-hat and 20h for a melodic channel.
Write Solo(const Write& w, int voice) {
    Write out = w;
    bool key = w.reg >= 0xB0 && w.reg <= 0xB8;
    if (key && voice != Mix && w.reg - 0xB0 != voice) out.value &= uint8_t(~0x20);
    if (w.reg == 0xBD && voice != Mix) {
        uint8_t keep = voice == Snare ? 0x08 : voice == HiHat ? 0x01 : 0x00;
        out.value &= uint8_t(0xE0 | keep);
    }
    return out;
}

int64_t RenderSample(int64_t vgmSample) {
    // Converting the absolute time, not each wait, keeps rounding from adding up.
    return vgmSample * RenderRate / 44100;
}

namespace {

// Replays the writes as `voice` hears them and hands every sample to `take`
// with its sample number, at the show's level (the sound path's gain, full
// scale 1), so that levels read as in the show's WAV.
void Replay(const std::vector<Write>& writes, int voice, int64_t end,
            const std::function<void(int64_t, double)>& take) {
    opl3_chip chip;
    OPL3_Reset(&chip, RenderRate);
    int64_t rendered = 0;
    int16_t frame[2];
    auto renderTo = [&](int64_t target) {
        for (; rendered < target; ++rendered) {
            OPL3_Generate(&chip, frame);
            take(rendered, frame[0] * double(host::SoundPath::Gain) / 32768.0);
        }
    };
    for (const Write& w : writes) {
        // Everything before the write is rendered first, so the write is heard from its own sample
        // on. This needs the writes in time order.
        renderTo(RenderSample(w.sample));
        Write solo = Solo(w, voice);
        OPL3_WriteReg(&chip, solo.reg, solo.value);
    }
    renderTo(end);
}

struct Span {
    int64_t from, to;
};

std::vector<Span> StepSpans(const std::vector<Segment>& segments) {
    std::vector<Span> spans;
    for (const Segment& seg : segments)
        for (size_t i = 0; i < seg.steps.size(); ++i) {
            int64_t from = RenderSample(seg.steps[i].sample);
            // A step lasts until the next one, the last of a segment until the silence; if the
            // stream ends without one, it gets 1/18 s.
            int64_t to = i + 1 < seg.steps.size() ? RenderSample(seg.steps[i + 1].sample)
                         : seg.silenceAt >= 0     ? RenderSample(seg.silenceAt)
                                                  : from + RenderRate / 18;
            spans.push_back({from, to});
        }
    return spans;
}

int64_t EndOf(const std::vector<Write>& writes) {
    // One more second lets the last notes ring out and covers the final step's span.
    return writes.empty() ? 0 : RenderSample(writes.back().sample) + RenderRate;
}

} // namespace

VoiceEnergy MeasureSteps(const std::vector<Write>& writes, const std::vector<Segment>& segments) {
    std::vector<Span> spans = StepSpans(segments);
    VoiceEnergy result;
    for (const Span& s : spans) result.samples.push_back(s.to - s.from);
    std::vector<std::thread> threads;
    // The threads need no lock: each has its own chip, filters and energy vector, and they only
    // read the writes and spans.
    for (int voice = 0; voice < VoiceCount; ++voice)
        threads.emplace_back([&, voice] {
            std::vector<double>& energy = result.energy[size_t(voice)];
            energy.assign(spans.size(), 0);
            std::vector<Biquad> weight = AWeighting(RenderRate);
            size_t at = 0;
            Replay(writes, voice, EndOf(writes), [&](int64_t n, double x) {
                // The filters also run between the spans, so their state is continuous when the
                // next step begins.
                for (Biquad& q : weight) x = q(x);
                while (at < spans.size() && n >= spans[at].to) ++at;
                // Spans are in time order and exclude their end, so `at` only moves forward and a
                // sample counts for one step at most.
                if (at < spans.size() && n >= spans[at].from) energy[at] += x * x;
            });
        });
    for (std::thread& t : threads) t.join();
    return result;
}

std::vector<float> RenderMix(const std::vector<Write>& writes) {
    std::vector<float> mix;
    // Sample n lands at index n, so a RenderSample result can index the mix directly.
    Replay(writes, Mix, EndOf(writes), [&](int64_t, double x) { mix.push_back(float(x)); });
    return mix;
}

} // namespace songmeter
