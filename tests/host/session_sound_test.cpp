// A headless session with --vgm and --wav while song A plays from the tick
// and then stops: the VGM holds exactly the register stream that reached
// the chip's ports, with song A's steps a tick apart; the WAV is as long as
// the run, sounds while the song plays and falls silent after the music is
// silenced.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "driver/driver.h"
#include "host/headless.h"
#include "host/session.h"
#include "music/music.h"
#include "sound_files.h"
#include "vga/video.h"

namespace {

using sound_files::U16;
using sound_files::U32;
using sound_files::VgmWrite;

constexpr int VgmRate = host::VgmFile::SampleRate;
constexpr int WavRate = host::SoundPath::OutputRate;
constexpr int PlayFrames = 8 * 70;    // about 8 s of song A
constexpr int SilentFrames = 32 * 70; // and 32 s after the music stops

struct RunRecord {
    std::vector<VgmWrite> atPorts; // index then data writes seen on the bus
    pc::Time silenced = 0;         // when StopMusic was called
    pc::Time stopped = 0;          // when StopMusic returned
    pc::Time end = 0;
};

class SessionSound : public ::testing::Test {
  protected:
    // Per case: CTest runs the cases side by side.
    std::string vgmPath = ::testing::TempDir() + "/session_sound_" + CaseName() + ".vgm";
    std::string wavPath = ::testing::TempDir() + "/session_sound_" + CaseName() + ".wav";
    RunRecord run;

    static std::string CaseName() {
        return ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    void SetUp() override {
        host::Options options;
        options.headless = true;
        options.vgm = vgmPath;
        options.wav = wavPath;
        host::ShowRun show({});
        host::Session session(options);
        pc::Machine& machine = show.machine();
        host::HeadlessFrontEnd frontEnd(machine);
        session.attach(show, frontEnd);
        uint8_t index = 0;
        machine.setPortTrace([&](const pc::PortAccess& a) {
            if (a.write && a.port == 0x388) index = a.value;
            if (a.write && a.port == 0x389)
                run.atPorts.push_back({pc::CyclesAt(a.time, VgmRate), index, a.value});
        });
        StartSongA();
        HookSongA();
        for (int i = 0; i < PlayFrames; ++i) WaitRetrace();
        run.silenced = machine.now();
        StopMusic();
        run.stopped = machine.now();
        for (int i = 0; i < SilentFrames; ++i) WaitRetrace();
        run.end = machine.now();
        session.finish(machine);
    }
    void TearDown() override {
        std::remove(vgmPath.c_str());
        std::remove(wavPath.c_str());
    }
};

TEST_F(SessionSound, TheVgmHoldsTheRegisterStreamOfThePortsWithStepsATickApart) {
    sound_files::Vgm vgm = sound_files::ReadVgm(vgmPath);
    ASSERT_GT(run.atPorts.size(), 1000u);
    EXPECT_EQ(vgm.writes, run.atPorts);
    EXPECT_EQ(vgm.waited, pc::CyclesAt(run.end, VgmRate));

    // Every step writes channel 1's F-number first, a fixed number of bus
    // cycles after its tick.
    std::vector<int64_t> steps;
    for (const VgmWrite& w : vgm.writes)
        if (w.reg == 0xA0 && w.sample < pc::CyclesAt(run.silenced, VgmRate))
            steps.push_back(w.sample);
    ASSERT_GT(steps.size(), 100u);
    double tick = double(pc::TickPeriod) / double(pc::TimeUnitsPerSecond); // 54.925 ms
    for (size_t i = 1; i < steps.size(); ++i) {
        int64_t gap = steps[i] - steps[i - 1];
        EXPECT_TRUE(gap == 2422 || gap == 2423) << "step " << i << ": " << gap << " samples";
    }
    double mean = double(steps.back() - steps.front()) / double(steps.size() - 1) / VgmRate;
    EXPECT_NEAR(mean * 1000, 54.925, 0.001);
    EXPECT_NEAR(tick * 1000, 54.925, 0.001);
}

TEST_F(SessionSound, TheWavIsTheRunsLengthSoundsWhileSongAPlaysAndIsSilentAfter) {
    sound_files::Wav wav = sound_files::ReadWav(wavPath);
    const auto& b = wav.bytes;
    ASSERT_GE(b.size(), 44u);
    int64_t length = pc::CyclesAt(run.end, WavRate);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1) << "PCM";
    EXPECT_EQ(U16(b, 22), 1) << "mono";
    EXPECT_EQ(U32(b, 24), uint32_t(WavRate));
    EXPECT_EQ(U32(b, 28), uint32_t(2 * WavRate));
    EXPECT_EQ(U16(b, 32), 2);
    EXPECT_EQ(U16(b, 34), 16);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(U32(b, 40), uint32_t(2 * length));
    ASSERT_EQ(int64_t(wav.samples.size()), length);

    // From the second beat on, every quarter second of the song has sound.
    int64_t stopped = pc::CyclesAt(run.stopped, WavRate);
    for (int64_t at = WavRate; at + WavRate / 4 <= stopped; at += WavRate / 4) {
        double power = 0;
        for (int64_t i = at; i < at + WavRate / 4; ++i)
            power += double(wav.samples[i]) * wav.samples[i];
        EXPECT_GT(std::sqrt(power / (WavRate / 4)), 300) << "at sample " << at;
    }
    // The silence keys every voice off; the main voice releases slowly (rate
    // 1), so the notes die away over some 25 s. From then on only the chip's
    // idle output of a few steps is left, below -60 dBFS.
    for (int64_t i = stopped + 30 * WavRate; i < length; ++i)
        ASSERT_LT(std::abs(wav.samples[i]), 33) << "at sample " << i;
}

} // namespace
