// The show's level: each song, played whole at full volume through the sound
// path, peaks near full scale but never reaches it, and carries no DC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "driver/driver.h"
#include "host/sound.h"
#include "music/music.h"
#include "pc/machine.h"
#include "vga/video.h"

namespace {

struct Level {
    int peak = 0;      // the largest magnitude of an output sample
    double sum = 0;    // of all samples, for the DC offset
    int64_t count = 0; // samples
};

// Plays `song` on a fresh machine, the program as loaded, with the chip
// feeding a sound path.
template <typename Song> Level LevelOf(Song song) {
    pc::Machine machine;
    LoadProgram();
    Level level;
    host::SoundPath sound([&](const int16_t* samples, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            level.peak = std::max(level.peak, std::abs(int(samples[i])));
            level.sum += samples[i];
        }
        level.count += int64_t(count);
    });
    machine.opl().setSampleSink(
        [&](const int16_t* samples, size_t count) { sound.feed(samples, count); });
    song();
    machine.opl().renderUntil(machine.now());
    sound.finish(machine.now());
    return level;
}

// Song A from the tick: one whole loop with its loop tail, then from the
// last phrase before the jump into its ending.
void SongAWhole() {
    StartSongA();
    HookSongA();
    while (SongPos != 0 || pc::Machine::Current().now() < pc::TickPeriod * 2) WaitRetrace();
    SongPos = 1480;
    FinaleFlag = 1;
    while (!SongEnded) WaitRetrace();
}

// Song B polled every fourth frame, as the scenes play it: a loop, then its
// ending.
void SongBWhole() {
    LoadSongB();
    SetupInstruments();
    int frame = 0;
    while (SongPos < 863) WaitRetraceTicking(frame++ % 4 == 0);
    FinaleFlag = 1;
    while (!SongEnded) WaitRetraceTicking(frame++ % 4 == 0);
}

TEST(ShowLevel, EachSongPeaksJustBelowFullScaleWithoutDc) {
    for (auto [name, song] : {std::pair{"song A", &SongAWhole}, std::pair{"song B", &SongBWhole}}) {
        SCOPED_TRACE(name);
        Level level = LevelOf(song);
        double peakDb = 20 * std::log10(level.peak / 32768.0);
        std::printf("%s: peak %d (%.2f dBFS), mean %.3f over %lld samples\n", name, level.peak,
                    peakDb, level.sum / double(level.count), (long long)level.count);
        EXPECT_LT(level.peak, 32767);
        EXPECT_GT(peakDb, -3.0);
        EXPECT_LT(std::abs(level.sum / double(level.count)), 2.0);
    }
}

} // namespace
