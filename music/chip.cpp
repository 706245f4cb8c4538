// The OPL2 chip at 388h/389h: register writes with the chip's pauses, the
// operator offsets and voices, programming the instruments, silencing.
#include "music/music.h"
#include "pc/pc.h"

namespace {

constexpr int PauseAfterIndex = 6;
constexpr int PauseAfterData = 35;

// A melodic voice: (modulator, carrier) for the groups 20h, 40h, 60h, 80h.
struct MelodicVoice {
    uint8_t modulator[4];
    uint8_t carrier[4];
};

constexpr uint8_t OperatorGroups[4] = {0x20, 0x40, 0x60, 0x80};

constexpr MelodicVoice VoiceMain = {{0x71, 0x51, 0xA2, 0xCB}, {0x32, 0x55, 0x51, 0xE1}};
constexpr MelodicVoice VoiceCh3 = {{0x11, 0x1C, 0xD2, 0x84}, {0x11, 0x92, 0xF1, 0xA3}};
constexpr MelodicVoice VoiceCh5 = {{0xB1, 0x68, 0x65, 0xDA}, {0xB1, 0x14, 0x74, 0x7F}};
// A drum voice: one operator's values for the same four groups.
constexpr uint8_t SnareVoice[4] = {0x1C, 0x14, 0xF8, 0xE5};
constexpr uint8_t HiHatVoice[4] = {0x11, 0x19, 0xF7, 0x45};

// The voices of melodic channels 1 to 6.
constexpr const MelodicVoice* ChannelVoices[6] = {&VoiceMain, &VoiceMain, &VoiceCh3,
                                                  &VoiceMain, &VoiceCh5,  &VoiceMain};

constexpr uint8_t SnareOperator = 0x14; // carrier of channel 8
constexpr uint8_t HiHatOperator = 0x11; // modulator of channel 8
constexpr uint8_t RhythmRegister = 0xBD;
constexpr uint8_t CompositeSineRegister = 0x08;
constexpr uint8_t ReleaseGroup = 0x80;
constexpr uint8_t FastestRelease = 0x0F;
constexpr uint8_t KeyOn = 0x20;
constexpr uint8_t DrumChannelIndex = 7; // channel 8 carries the snare and hi-hat operators

void WriteDrumVoice(uint8_t op, const uint8_t (&voice)[4]) {
    for (int group = 0; group < 4; ++group) OplWrite(OperatorGroups[group] + op, voice[group]);
}

void Pause(int reads) {
    for (int i = 0; i < reads; ++i) pc::PortIn(pc::OplIndexPort);
}

uint8_t WithFastestRelease(uint8_t value) {
    return uint8_t((value & 0xF0) | FastestRelease);
}

// Keys a channel off with its phases stopped: a key-on at F-number 0 puts
// both operators' phase back to 0, where it stays, so what is left of the
// envelope sounds as no tone while it runs out after the last key-off.
// Channel 8 (the drums) keeps F-number 0 from the chip's reset, as its
// F-number register is never written.
void StopChannel(uint8_t index) {
    OplWriteChannel(index, 0xB0, 0);
    if (index != DrumChannelIndex) OplWriteChannel(index, 0xA0, 0);
    OplWriteChannel(index, 0xB0, KeyOn);
    OplWriteChannel(index, 0xB0, 0);
}

} // namespace

const uint8_t OperatorOffset[10] = {0, 0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};

// The chip has one index register for every writer, so the pair runs with
// the tick held off; the flag is restored, not set, because the tick's own
// writes come here with interrupts already off.
void OplWrite(uint8_t reg, uint8_t value) {
    bool was = pc::DisableInterrupts();
    pc::PortOut(pc::OplIndexPort, reg);
    Pause(PauseAfterIndex);
    pc::PortOut(pc::OplDataPort, value);
    Pause(PauseAfterData);
    pc::RestoreInterrupts(was);
}

void OplWriteChannel(uint8_t channel, uint8_t base, uint8_t value) {
    OplWrite(uint8_t(base + channel), value);
}

void OplWriteOperators(uint8_t channel, uint8_t base, uint8_t modulatorValue,
                       uint8_t carrierValue) {
    OplWrite(uint8_t(base + OperatorOffset[channel]), modulatorValue);
    OplWrite(uint8_t(base + OperatorOffset[channel] + 3), carrierValue);
}

void SetupInstruments() {
    for (int channel = 1; channel <= 6; ++channel) {
        const MelodicVoice& voice = *ChannelVoices[channel - 1];
        for (int group = 0; group < 4; ++group)
            OplWriteOperators(uint8_t(channel), OperatorGroups[group], voice.modulator[group],
                              voice.carrier[group]);
    }
    WriteDrumVoice(SnareOperator, SnareVoice);
    WriteDrumVoice(HiHatOperator, HiHatVoice);
    // Block 2 with key-on clear: channel 6 keyed off, the rhythm channels
    // 7 to 9 pitched for the drums.
    for (uint8_t reg = 0xB5; reg <= 0xB8; ++reg) OplWrite(reg, 0x08);
    // Composite-sine bit: without the chip's timers it has no effect.
    OplWrite(CompositeSineRegister, 0x80);
}

// A plain key-off leaves the carriers ringing at their slow release for
// many seconds, under the levels that the next SetupInstruments restores.
// So every voice the songs sound with gets the fastest release (about 2.6 ms
// from full level to silence) before its key-off, and its phases stopped.
// SetupInstruments writes the voices' own releases back; the register state
// it leaves is the same as after a plain key-off.
void MusicSilence() {
    for (int channel = 1; channel <= 6; ++channel) {
        const MelodicVoice& voice = *ChannelVoices[channel - 1];
        OplWriteOperators(uint8_t(channel), ReleaseGroup, WithFastestRelease(voice.modulator[3]),
                          WithFastestRelease(voice.carrier[3]));
        StopChannel(uint8_t(channel - 1));
    }
    OplWriteChannel(6, 0xB0, 0);
    OplWrite(ReleaseGroup + SnareOperator, WithFastestRelease(SnareVoice[3]));
    OplWrite(ReleaseGroup + HiHatOperator, WithFastestRelease(HiHatVoice[3]));
    OplWrite(RhythmRegister, 0);
    StopChannel(DrumChannelIndex);
    OplWriteChannel(8, 0xB0, 0);
}
