// The chip's one index register is shared by the main flow and the timer
// tick. Ten virtual minutes of song A from the tick with the volume written
// on every frame: the chip must receive exactly the volume stream and the
// song's stream, each pair whole. The same run with the pairs left open to
// the tick shows that the check sees a split.
#include <gtest/gtest.h>

#include <cstdlib>

#include "chip_log.h"
#include "driver/driver.h"
#include "music/music.h"
#include "pc/pc.h"
#include "vga/video.h"

using namespace music_testing;

namespace {

constexpr int Frames = 10 * 60 * 70; // ten minutes at the 70 Hz refresh

int VolumeOfFrame(int frame) {
    return std::abs(frame % 200 - 100);
}

// Song A from its start, looping: the position each step plays and the
// position its drums read.
Writes ModelSongA(int steps) {
    Writes w;
    int pos = 0;
    for (int i = 0; i < steps; ++i) {
        int drums = pos == 1512 ? 1584 : pos;
        w += ModelStep(pos, drums);
        pos = drums + 1 == 1608 ? 0 : drums + 1;
    }
    return w;
}

struct Received {
    Writes volume, song;
    int steps = 0;
    bool stepsWhole = true; // no volume write inside a step's writes
    int64_t ticksDue = 0;
};

bool IsSongRegister(int reg) {
    return (reg >= 0xA0 && reg <= 0xA5) || (reg >= 0xB0 && reg <= 0xB5) || reg == 0xBD;
}

Received RunTenMinutes(void (*setVolume)(uint8_t)) {
    pc::Machine machine;
    SetupInstruments();
    LoadSongA();
    ChipLog log(machine);
    HookSongA();
    for (int frame = 0; frame < Frames; ++frame) {
        WaitRetrace();
        setVolume(uint8_t(VolumeOfFrame(frame)));
    }
    size_t beforeSilence = log.writes.size();
    StopMusic();
    log.writes.resize(beforeSilence);

    Received r;
    bool inStep = false;
    for (const Write& w : log.writes) {
        if (IsSongRegister(w.reg)) {
            r.song.push_back(w);
            inStep = w.reg != 0xBD;
            if (!inStep) ++r.steps;
        } else {
            r.volume.push_back(w);
            if (inStep) r.stepsWhole = false;
        }
    }
    r.ticksDue = machine.now() / pc::TickPeriod;
    return r;
}

Writes ModelVolumeStream() {
    Writes w;
    for (int frame = 0; frame < Frames; ++frame) w += ModelVolume(VolumeOfFrame(frame));
    return w;
}

// The volume's writes with the pair open to the tick: the same ports in
// the same order, interrupts left as they are.
void OpenWrite(const Write& w) {
    pc::PortOut(0x388, uint8_t(w.reg));
    for (int i = 0; i < 6; ++i) pc::PortIn(0x388);
    pc::PortOut(0x389, uint8_t(w.value));
    for (int i = 0; i < 35; ++i) pc::PortIn(0x388);
}

void OpenSetMusicVolume(uint8_t volume) {
    for (const Write& w : ModelVolume(volume)) OpenWrite(w);
}

} // namespace

TEST(TickMasking, TenMinutesOfVolumeWritesUnderTheTickArriveWhole) {
    Received r = RunTenMinutes(SetMusicVolume);
    EXPECT_NEAR(r.steps, r.ticksDue, 1);
    EXPECT_GT(r.steps, 10900);
    EXPECT_TRUE(r.volume == ModelVolumeStream()) << r.volume.size() << " volume writes";
    EXPECT_TRUE(r.song == ModelSongA(r.steps)) << r.song.size() << " song writes";
    EXPECT_TRUE(r.stepsWhole);
}

// Without the masking the tick falls between index and data now and then:
// the volume's value lands in the rhythm register, the tick's last index.
TEST(TickMasking, OpenPairsAreSplitAndTheCheckSeesIt) {
    Received r = RunTenMinutes(OpenSetMusicVolume);
    EXPECT_FALSE(r.volume == ModelVolumeStream());
    EXPECT_FALSE(r.song == ModelSongA(r.steps));
    Writes volume = ModelVolumeStream();
    EXPECT_LT(r.volume.size(), volume.size());
}
