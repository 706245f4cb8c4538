// Silence between the songs: what a switch leaves in the chip's registers,
// and what the chip sounds after it, with the notes of a song still ringing
// when the switch comes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "chip_log.h"
#include "driver/driver.h"
#include "music/music.h"
#include "pc/pc.h"
#include "vga/video.h"

using namespace music_testing;

namespace {

// The key-off that a silence must at least do: every channel and the
// rhythm section keyed off, nothing else touched.
void PlainKeyOff() {
    for (uint8_t index = 0; index <= 8; ++index) OplWriteChannel(index, 0xB0, 0);
    OplWrite(0xBD, 0);
}

std::array<uint8_t, 256> Registers(pc::Machine& machine) {
    std::array<uint8_t, 256> state;
    for (int r = 0; r < 256; ++r) state[r] = machine.opl().reg(uint8_t(r));
    return state;
}

// Song A from its start for `steps` steps, so that notes and drums sound.
void PlaySongA(int steps) {
    SetupInstruments();
    LoadSongA();
    for (int i = 0; i < steps; ++i) MusicTimerTick();
}

// A switch to song B as the driver makes it, with `silence` in the place of
// the silence, and song B's first step: the registers it leaves.
std::array<uint8_t, 256> AfterSwitch(int stepsOfSongA, void (*silence)()) {
    pc::Machine machine;
    PlaySongA(stepsOfSongA);
    silence();
    LoadSongB();
    SetupInstruments();
    MusicPolledTick();
    return Registers(machine);
}

double RmsDb(const std::vector<int16_t>& samples, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
    return 10 * std::log10(sum / double(to - from) / (32768.0 * 32768.0) + 1e-20);
}

struct Gap {
    double before; // the music in the last half second before the switch, dBFS RMS
    double after;  // from 20 ms after the switch for a second, dBFS RMS
};

// Song A at full level from the tick for two seconds, then the switch (the
// tick unhooked, `silence`, song B loaded, the instruments programmed) and
// a second of waiting, in which no step is played.
Gap GapOf(void (*silence)()) {
    pc::Machine machine;
    std::vector<int16_t> samples;
    machine.opl().setSampleSink(
        [&](const int16_t* s, size_t count) { samples.insert(samples.end(), s, s + count); });
    pc::InterruptHandler bios = pc::GetInterruptVector(pc::TimerTickVector);
    StartSongA();
    HookSongA();
    while (machine.now() < 2 * pc::TimeUnitsPerSecond) WaitRetrace();
    pc::SetInterruptVector(pc::TimerTickVector, bios);
    machine.opl().renderUntil(machine.now());
    size_t at = samples.size();
    silence();
    LoadSongB();
    SetupInstruments();
    pc::Time end = machine.now() + pc::TimeUnitsPerSecond;
    while (machine.now() < end) WaitRetrace();
    machine.opl().renderUntil(machine.now());
    const size_t rate = pc::Opl2::SampleRate;
    return {RmsDb(samples, at - rate / 2, at), RmsDb(samples, at + rate / 50, at + rate)};
}

} // namespace

// Between the silence and the next song the driver programs the voices
// again, so the registers the next song starts from are those of a plain
// key-off: whether the switch comes during notes, rests or drum hits.
TEST(Silence, TheNextSongStartsFromTheRegistersOfAPlainKeyOff) {
    for (int steps : {1, 37, 130, 700, 1500}) {
        SCOPED_TRACE(steps);
        std::array<uint8_t, 256> plain = AfterSwitch(steps, PlainKeyOff);
        std::array<uint8_t, 256> silenced = AfterSwitch(steps, MusicSilence);
        for (int r = 0; r < 256; ++r)
            EXPECT_EQ(silenced[r], plain[r]) << "register " << std::hex << r;
    }
}

// A plain key-off lets the voices ring on at their slow release under the
// levels that SetupInstruments restores; the silence ends them.
TEST(Silence, TheGapAfterASwitchIsSilent) {
    Gap plain = GapOf(PlainKeyOff);
    Gap silenced = GapOf(MusicSilence);
    std::printf("music %.1f dBFS; gap after a plain key-off %.1f dBFS, after the silence %.1f\n",
                silenced.before, plain.after, silenced.after);
    EXPECT_GT(silenced.before, -40.0) << "the switch must come while the song sounds";
    EXPECT_GT(plain.after, -60.0) << "the fixture must show the ringing of a plain key-off";
    EXPECT_LT(silenced.after, -70.0);
}

// Silence keys every channel and drum off and stops the phases; only the
// release rates differ from the voices (the fastest, so that the envelopes
// run out), until SetupInstruments writes the voices again.
TEST(Silence, KeysOffAndLeavesTheVoicesButTheirRelease) {
    pc::Machine machine;
    PlaySongA(200);
    std::array<uint8_t, 256> before = Registers(machine);
    MusicSilence();
    std::array<uint8_t, 256> after = Registers(machine);
    for (int r = 0; r < 256; ++r) {
        SCOPED_TRACE(testing::Message() << "register " << std::hex << r);
        bool keyOrRhythm = (r >= 0xB0 && r <= 0xB8) || r == 0xBD;
        bool frequency = r >= 0xA0 && r <= 0xA5;
        bool release = r >= 0x80 && r <= 0x95 && before[r] != 0;
        if (keyOrRhythm || frequency)
            EXPECT_EQ(after[r], 0);
        else if (release)
            EXPECT_EQ(after[r], (before[r] & 0xF0) | 0x0F);
        else
            EXPECT_EQ(after[r], before[r]);
    }
}
