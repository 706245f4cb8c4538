// The step sequencer: one position of all tracks per step, played from the
// timer tick for song A and polled on retrace for song B, each entry point
// with its own song's loop and end rules.
#include "music/music.h"
#include "pc/pc.h"

volatile uint16_t SongPos;
volatile uint16_t SongEnded;
volatile uint16_t FinaleFlag;
pc::InterruptHandler OldTimerVector;

const uint16_t FNumTable[12] = {344, 365, 387, 410, 434, 460, 487, 516, 547, 580, 614, 651};

namespace {

constexpr uint8_t KeyOnBit = 0x20;
constexpr uint8_t RhythmRegister = 0xBD;
constexpr uint8_t RhythmMode = 0x20;
constexpr uint8_t SnareBit = 0x08;
constexpr uint8_t HiHatBit = 0x01;

bool DrumHit(int track, uint16_t pos) {
    uint8_t b = Tracks[track - 1][pos];
    return b != 0 && b != KeyOffFrom;
}

void Step(const SongRules& rules) {
    uint16_t pos = SongPos;
    for (int channel = 1; channel <= MelodicTracks; ++channel)
        PlayNote(uint8_t(channel), Tracks[channel - 1][pos]);
    if (pos == rules.jumpFrom && FinaleFlag == rules.jumpWhen) pos = rules.jumpTo;
    uint8_t rhythm = RhythmMode;
    if (DrumHit(SnareTrack, pos)) rhythm += SnareBit;
    if (DrumHit(HiHatTrack, pos)) rhythm += HiHatBit;
    OplWrite(RhythmRegister, rhythm);
    ++pos;
    if (pos == rules.wrap && (FinaleFlag == 0 || rules.wrapsInFinale)) pos = 0;
    SongPos = pos;
    if (FinaleFlag == 1 && pos == rules.end) SongEnded = 1;
}

} // namespace

// In signed 16-bit arithmetic with quotient and remainder truncated toward
// zero: the key-off byte 127 (n = 0, d = -12) thus writes F-number 344 with
// block bits -1 (B0h := 1Dh, key-on clear) before clearing the register.
void PlayNote(uint8_t channel, uint8_t b) {
    bool off = ReleasesKey(b);
    int16_t n = int16_t(NoteOf(b));
    int16_t d = int16_t(n - 12);
    uint16_t fnum = FNumTable[d % 12];
    if (b == 0) {
        fnum = 0;
        d = 0;
    }
    uint8_t index = uint8_t(channel - 1);
    OplWriteChannel(index, 0xA0, uint8_t(fnum));
    OplWriteChannel(index, 0xB0, uint8_t(4 * (d / 12) + KeyOnBit + fnum / 256));
    if (off) OplWriteChannel(index, 0xB0, 0);
}

// The interrupt 1Ch handler. The whole step runs with interrupts off, as
// the machine enters its handlers; the BIOS tick that calls it sends the
// end of interrupt and the previous hook is not chained.
void MusicTimerTick() {
    Step(SongARules);
}

void MusicPolledTick() {
    Step(SongBRules);
}

// The retrace wait with the polled step placed right after the previous
// retrace has ended, so the music falls into the visible frame and the
// caller's palette work after the return into the retrace.
void WaitRetraceTicking(bool tickDue) {
    while (pc::PortIn(pc::InputStatusPort) & pc::RetraceBit) {
    }
    bool firstPass = true;
    do {
        if (tickDue && firstPass) MusicPolledTick();
        firstPass = false;
    } while (!(pc::PortIn(pc::InputStatusPort) & pc::RetraceBit));
}
