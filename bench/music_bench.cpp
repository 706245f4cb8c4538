// Five virtual minutes of song A from the tick, run headless with the WAV
// path active (chip, DC blocker, gain, resampler, WAV file), against the
// same register stream rendered alone through the same FM core at the same
// times: the physical limit of the program. Prints the ratio of the wall
// times, best of three each (target: at most 1.15).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "fm_replay.h"
#include "host/sound.h"
#include "host/wav_file.h"
#include "pc/machine.h"
#include "vga/video.h"

namespace {

using Write = bench::RegisterWrite;

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The show's way: the machine runs song A, the chip's samples go to a WAV
// file through the sound path. Records the register stream on the way.
double RunWhole(int frames, const std::string& wavPath, std::vector<Write>& writes, pc::Time& end) {
    auto start = std::chrono::steady_clock::now();
    pc::Machine machine;
    host::WavFile wav(wavPath, host::SoundPath::OutputRate);
    host::SoundPath sound([&](const int16_t* s, size_t n) { wav.write(s, n); });
    machine.opl().setSampleSink([&](const int16_t* s, size_t n) { sound.feed(s, n); });
    machine.opl().setWriteSink([&](pc::Time t, uint8_t reg, uint8_t value) {
        writes.push_back({t, reg, value});
    });
    StartSongA();
    HookSongA();
    for (int i = 0; i < frames; ++i) WaitRetrace();
    StopMusic();
    end = machine.now();
    machine.opl().renderUntil(end);
    sound.finish(end);
    wav.commit();
    return Seconds(std::chrono::steady_clock::now() - start);
}

} // namespace

int main() {
    const int frames = int(5 * 60 * 70.086);
    std::string wavPath = "/tmp/frostnight_music_bench.wav";
    // The best of three of each, taken in turn, so that a busy moment of the
    // machine weighs on neither side.
    double whole = 1e9, alone = 1e9;
    std::vector<Write> writes;
    int64_t checksum = 0;
    for (int round = 0; round < 3; ++round) {
        writes.clear();
        pc::Time end = 0;
        whole = std::min(whole, RunWhole(frames, wavPath, writes, end));
        checksum = 0;
        alone = std::min(alone, bench::RenderAlone(writes, end, checksum));
    }
    std::remove(wavPath.c_str());
    std::printf("music: 5 virtual minutes of song A (%zu register writes): whole run with the WAV "
                "path %.3f s, the FM core alone %.3f s: ratio %.3f (target 1.15; checksum %lld)\n",
                writes.size(), whole, alone, whole / alone, (long long)checksum);
    return 0;
}
