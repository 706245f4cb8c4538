// The chip's sound on threads of its own: the samples are those the chip
// gives in the run's own thread, bit for bit; the queue of writes stays
// bounded however slow the core or the outputs behind it; and a break
// while they stall still finishes within the break's budget, the sound
// whole (as long as the run).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "host/sound.h"
#include "host/sound_thread.h"
#include "pc/ports.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr pc::Time Frame = pc::FramePeriod;

struct Write {
    pc::Time time;
    uint8_t reg, value;
};

// A voice on channel 0 played up and down the scale for two seconds, a
// note every ten frames, with the writes of each note at its own times.
std::vector<Write> Tune() {
    std::vector<Write> writes = {{Frame / 3, 0x20, 0x01}, {Frame / 3, 0x40, 0x10},
                                 {Frame / 3, 0x60, 0xF0}, {Frame / 3, 0x80, 0x77},
                                 {Frame / 3, 0x23, 0x01}, {Frame / 3, 0x43, 0x00},
                                 {Frame / 3, 0x63, 0xF0}, {Frame / 3, 0x83, 0x77}};
    const uint8_t fnumbers[] = {0x57, 0x81, 0x98, 0xB0, 0xCA, 0xE5, 0x02, 0x20};
    for (int note = 0; note < 14; ++note) {
        pc::Time on = pc::Time(note * 10 + 1) * Frame + pc::Time(note) * 977;
        writes.push_back({on, 0xA0, fnumbers[note % 8]});
        writes.push_back({on + 40, 0xB0, uint8_t(0x31 + note % 2)});
        writes.push_back({on + 6 * Frame, 0xB0, 0x11});
    }
    return writes;
}

constexpr pc::Time TuneEnd = 150 * Frame + Frame / 2;

// The tune's sound as the run's own chip makes it: rendered at each write,
// at each frame and at the end, in one thread.
std::vector<int16_t> InOneThread(const std::vector<Write>& writes, pc::Time end) {
    std::vector<int16_t> out;
    host::SoundPath path([&](const int16_t* s, size_t n) { out.insert(out.end(), s, s + n); });
    pc::Opl2 chip;
    chip.setSampleSink([&](const int16_t* s, size_t n) { path.feed(s, n); });
    pc::Time frame = Frame;
    for (const Write& w : writes) {
        for (; frame <= w.time; frame += Frame) chip.renderUntil(frame);
        chip.out(pc::OplIndexPort, w.reg, w.time);
        chip.out(pc::OplDataPort, w.value, w.time);
    }
    chip.renderUntil(end);
    path.finish(end);
    return out;
}

TEST(SoundThreads, GiveTheSamplesOfTheRunsOwnThreadBitForBit) {
    std::vector<Write> writes = Tune();
    std::vector<int16_t> expected = InOneThread(writes, TuneEnd);
    ASSERT_EQ(int64_t(expected.size()), pc::CyclesAt(TuneEnd, host::SoundPath::OutputRate));
    int loud = 0;
    for (int16_t s : expected) loud += std::abs(s) > 1000;
    ASSERT_GT(loud, 10000) << "the tune is heard";
    for (bool promptly : {false, true}) {
        std::vector<int16_t> out;
        host::SoundThreads sound(
            std::make_unique<host::Opl2Core>(),
            [&](const int16_t* s, size_t n) { out.insert(out.end(), s, s + n); }, promptly,
            [] { return false; });
        pc::Time frame = Frame;
        for (const Write& w : writes) {
            for (; frame <= w.time; frame += Frame) sound.renderUntil(frame);
            sound.write(w.time, w.reg, w.value);
        }
        sound.finish(TuneEnd);
        EXPECT_TRUE(out == expected) << (promptly ? "promptly" : "in blocks");
    }
}

// A core that takes `nap` for every write and every frame, and gives a
// sample of 1000 for each of the chip's sample times.
class SleepyCore : public host::FmCore {
  public:
    explicit SleepyCore(std::chrono::microseconds nap) : nap_(nap) {}
    void setSampleSink(SampleSink sink) override { sink_ = std::move(sink); }
    void write(pc::Time time, uint8_t, uint8_t) override { renderUntil(time); }
    void renderUntil(pc::Time time) override {
        std::this_thread::sleep_for(nap_);
        int64_t target = pc::CyclesAt(time, pc::Opl2::SampleRate);
        if (target <= rendered_) return;
        std::vector<int16_t> samples(size_t(target - rendered_), 1000);
        rendered_ = target;
        sink_(samples.data(), samples.size());
    }

  private:
    std::chrono::microseconds nap_;
    SampleSink sink_;
    int64_t rendered_ = 0;
};

// The break's budget, as the other break tests take it (a sanitized build
// runs slower and sets its own).
std::chrono::milliseconds BreakBudget() {
    const char* budget = std::getenv("FROSTNIGHT_BREAK_BUDGET_MS");
    return std::chrono::milliseconds(budget ? std::atoi(budget) : 100);
}

struct Stall {
    const char* where;
    std::chrono::microseconds coreNap, outputNap; // per call
    bool writes;                                  // a burst of writes, else frames
};

const Stall Stalls[] = {
    {"the core, over frames", std::chrono::microseconds(2000), {}, false},
    {"the core, over a burst of writes", std::chrono::microseconds(100), {}, true},
    {"the outputs, over frames", {}, std::chrono::microseconds(1000), false},
};

class StalledSound : public testing::TestWithParam<Stall> {};

TEST_P(StalledSound, KeepsItsQueueBoundedAndABreakEndsItWithinTheBudgetWhole) {
    const Stall& stall = GetParam();
    std::atomic<bool> broken{false};
    int64_t delivered = 0;
    host::SoundThreads sound(
        std::make_unique<SleepyCore>(stall.coreNap),
        [&](const int16_t*, size_t n) {
            std::this_thread::sleep_for(stall.outputNap);
            delivered += int64_t(n);
        },
        false, [&] { return broken.load(); });
    // The run goes on far faster than the stalled side takes it: a minute
    // of frames, or twenty thousand writes at one moment.
    pc::Time time = Frame;
    auto begun = Clock::now();
    for (int i = 0; i < 20000 && Clock::now() - begun < std::chrono::milliseconds(600); ++i) {
        if (stall.writes) {
            sound.write(time, 0xA0, uint8_t(i));
        } else {
            time += Frame;
            sound.renderUntil(time);
        }
    }
    // Marks take a frame each: at most half a second of them wait.
    size_t bound = stall.writes ? 4096 : size_t(host::SoundThreads::MaxLead / Frame);
    EXPECT_LE(sound.mostQueued(), bound) << stall.where;
    EXPECT_GE(sound.mostQueued(), bound / 2) << stall.where << ": the run was never held back";

    broken = true;
    auto start = Clock::now();
    for (int i = 0; i < 100; ++i) sound.write(time, 0xB0, 0x00); // the break silences the chip
    time += Frame;
    sound.finish(time);
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    EXPECT_LE(took, BreakBudget()) << stall.where;
    EXPECT_EQ(delivered, pc::CyclesAt(time, host::SoundPath::OutputRate))
        << stall.where << ": the sound is as long as the run";
}

INSTANTIATE_TEST_SUITE_P(Stalls, StalledSound, testing::ValuesIn(Stalls),
                         [](const testing::TestParamInfo<Stall>& info) {
                             std::string name = info.param.where;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

} // namespace
