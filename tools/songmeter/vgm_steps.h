// The show's register stream read back as the songs' steps: every write of
// a VGM file, the sequencer steps found in it (one rhythm-register write
// each) with the track bytes they played, and each step placed at the song
// and position it came from.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace songmeter {

// One register write at its sample of 44100 Hz.
struct Write {
    int64_t sample;
    uint8_t reg, value;
};

// The writes of a VGM file; throws std::runtime_error on a file that is not
// a YM3812 VGM.
std::vector<Write> ReadVgm(const std::string& path);

// The track byte that channel index 0 to 5 played in one step, from the
// frequency writes of that step: `low` is the A0h write, `high` the first
// B0h write after it, `keyedOff` whether a B0h := 0 followed. -1 when the
// writes are no byte the sequencer writes.
int ByteOf(uint8_t low, uint8_t high, bool keyedOff);

struct Step {
    int64_t sample;             // the rhythm-register write that ends the step
    std::array<int, 7> bytes{}; // channels 1 to 6 (index 0 unused), -1 if not written
    bool snare = false, hiHat = false;
    bool fullVolume = false; // channel 1's modulator at its own level
    char song = 0;           // 'A' or 'B' once placed, 0 if not placed
    int position = -1;       // the melodic tracks' position
    int drumPosition = -1;   // the drums' (differs at the jump step)
    bool finale = false;     // played with the finale flag
};

// A stretch of steps between two silences of the chip (the rhythm register
// cleared), with the time of the silence that ends it.
struct Segment {
    std::vector<Step> steps;
    int64_t silenceAt = -1; // -1 when the stream ends without one
};

std::vector<Segment> StepsOf(const std::vector<Write>& writes);

// Places every step of the segment on the song and position whose track
// bytes it played, following the songs' jump and wrap rules; the start is
// the first position from which the most steps match. Steps that match no
// position keep song 0.
void Place(Segment& segment);

} // namespace songmeter
