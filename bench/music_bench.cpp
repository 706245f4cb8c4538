// Five virtual minutes of song A from the tick, run headless with the WAV
// path active (chip, DC blocker, gain, resampler, WAV file), against the
// same register stream rendered alone through the same FM core at the same
// times: the physical limit of the program. Prints the ratio of the wall
// times, each a whole process, paired (see paired.h; target: at most 1.15).
#include <cstdio>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "fm_replay.h"
#include "host/sound.h"
#include "host/wav_file.h"
#include "paired.h"
#include "pc/machine.h"
#include "vga/video.h"

namespace {

using Write = bench::RegisterWrite;

constexpr int Frames = int(5 * 60 * pc::FramesPerSecond);

// The show's way: the machine runs song A, the chip's samples go to a WAV
// file through the sound path; `writes`, when given, gets the register
// stream. Returns the virtual time at the end.
pc::Time RunWhole(std::vector<Write>* writes) {
    std::string wavPath = "/tmp/frostnight_music_bench_" + std::to_string(getpid()) + ".wav";
    pc::Machine machine;
    host::WavFile wav(wavPath, host::SoundPath::OutputRate);
    host::SoundPath sound([&](const int16_t* s, size_t n) { wav.write(s, n); });
    machine.opl().setSampleSink([&](const int16_t* s, size_t n) { sound.feed(s, n); });
    if (writes)
        machine.opl().setWriteSink([&](pc::Time t, uint8_t reg, uint8_t value) {
            writes->push_back({t, reg, value});
        });
    StartSongA();
    HookSongA();
    for (int i = 0; i < Frames; ++i) WaitRetrace();
    StopMusic();
    pc::Time end = machine.now();
    machine.opl().renderUntil(end);
    sound.finish(end);
    wav.commit();
    std::remove(wavPath.c_str());
    return end;
}

} // namespace

int main() {
    constexpr int Rounds = 5;
    std::vector<Write> writes;
    pc::Time end = 0;
    bench::RecordInChild(RunWhole, writes, end);
    bench::Pairs pairs = bench::RunPairs(
        Rounds, [] { return bench::TimeInChild([](int) { RunWhole(nullptr); }); },
        [&] { return bench::CoreAloneInChild(writes, end); });
    bench::Spread whole = bench::SpreadOf(pairs.a), alone = bench::SpreadOf(pairs.b),
                  ratio = bench::SpreadOf(pairs.ratios);
    std::printf("music: 5 virtual minutes of song A (%zu register writes), %d pairs of whole "
                "processes: with the WAV path %.3f s, the FM core alone %.3f s: ratio %.3f "
                "(range %.3f to %.3f; target 1.15)\n",
                writes.size(), Rounds, whole.median, alone.median, ratio.median, ratio.low,
                ratio.high);
    return 0;
}
