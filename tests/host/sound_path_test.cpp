// The sound path: the same chip samples give the same output however they
// arrive, the output is exactly as long as the run, tones keep their pitch
// and level, and a DC offset is taken out.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "host/sound.h"
#include "pc/opl2.h"

namespace {

constexpr double Pi = 3.14159265358979;

// A chip-like signal: two tones over a DC offset that steps now and then.
std::vector<int16_t> ChipSignal(size_t count) {
    std::vector<int16_t> s(count);
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / pc::Opl2::SampleRate;
        double dc = (i / 20000) % 2 ? 300 : -150;
        s[i] = int16_t(dc + 2000 * std::sin(2 * Pi * 440 * t) + 900 * std::sin(2 * Pi * 3100 * t));
    }
    return s;
}

// The output for `input` fed in blocks of the given sizes (cycled), ended
// at `end`.
std::vector<int16_t> Output(const std::vector<int16_t>& input, const std::vector<size_t>& blocks,
                            pc::Time end) {
    std::vector<int16_t> out;
    host::SoundPath path([&](const int16_t* s, size_t n) { out.insert(out.end(), s, s + n); });
    for (size_t at = 0, k = 0; at < input.size(); ++k) {
        size_t n = std::min(blocks[k % blocks.size()], input.size() - at);
        path.feed(input.data() + at, n);
        at += n;
    }
    path.finish(end);
    EXPECT_EQ(path.delivered(), int64_t(out.size()));
    return out;
}

TEST(SoundPath, OutputIsTheSameForAnySplitOfTheInputAndAsLongAsTheRun) {
    // 7.3 s of chip output; the run ends within its last sample.
    int64_t chipSamples = pc::Opl2::SampleRate * 73 / 10;
    pc::Time end = pc::TimeOfCycle(chipSamples, pc::Opl2::SampleRate) - 1;
    std::vector<int16_t> input = ChipSignal(size_t(chipSamples));
    std::vector<int16_t> whole = Output(input, {input.size()}, end);
    EXPECT_EQ(int64_t(whole.size()), pc::CyclesAt(end, host::SoundPath::OutputRate));

    std::mt19937 random(7);
    std::vector<size_t> randomBlocks;
    for (int i = 0; i < 500; ++i) randomBlocks.push_back(1 + random() % 900);
    for (const auto& blocks :
         {std::vector<size_t>{1}, std::vector<size_t>{709, 1, 3, 44}, randomBlocks}) {
        std::vector<int16_t> split = Output(input, blocks, end);
        EXPECT_TRUE(split == whole) << "blocks beginning with " << blocks[0];
    }
}

// Positive-going zero crossings and the peak of the output's second half.
struct Tone {
    int crossings = 0;
    int peak = 0;
    double mean = 0;
};

Tone Measure(const std::vector<int16_t>& out) {
    Tone tone;
    size_t half = out.size() / 2;
    for (size_t i = half; i < out.size(); ++i) {
        if (out[i - 1] < 0 && out[i] >= 0) ++tone.crossings;
        tone.peak = std::max(tone.peak, std::abs(int(out[i])));
        tone.mean += out[i];
    }
    tone.mean /= double(out.size() - half);
    return tone;
}

TEST(SoundPath, AToneKeepsItsPitchAndTakesTheGainWithoutItsDcOffset) {
    int64_t chipSamples = 2 * pc::Opl2::SampleRate;
    std::vector<int16_t> input(static_cast<size_t>(chipSamples));
    for (size_t i = 0; i < input.size(); ++i)
        input[i] =
            int16_t(1500 + 2000 * std::sin(2 * Pi * 1000 * double(i) / pc::Opl2::SampleRate));
    Tone tone = Measure(Output(input, {700}, pc::TimeOfCycle(chipSamples, pc::Opl2::SampleRate)));
    EXPECT_NEAR(tone.crossings, 1000, 1) << "one second of a 1 kHz tone";
    EXPECT_NEAR(tone.peak, 2000 * host::SoundPath::Gain, 2000 * host::SoundPath::Gain * 0.01);
    EXPECT_LT(std::abs(tone.mean), 20) << "the offset of 1500 is gone";
}

} // namespace
