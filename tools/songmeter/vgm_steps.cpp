/*
 * Turns a VGM register stream into steps labelled with song and position. ReadVgm yields the
 * writes at absolute sample times, StepsOf gathers the frequency writes before each
 * rhythm-register write into one step of track bytes, and Place looks for the song positions whose
 * bytes give the same steps. The calls have to come in that order. Matching replays the songs by
 * the jump and wrap rules in Rule, so those must agree with what the sequencer does.
 */
#include "vgm_steps.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "music/song_rules.h"
#include "scores.h"

namespace songmeter {

namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    if (at + 4 > b.size()) throw std::runtime_error("the VGM file ends inside its header");
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

uint8_t ByteAt(const std::vector<uint8_t>& b, size_t at) {
    if (at >= b.size()) throw std::runtime_error("the VGM data ends inside a command");
    return b[at];
}

constexpr int ChipRate = 49716;

// The note of a frequency write, by its pitch: F-number and block give
// F-number * rate / 2^(20 - block) Hz, and note 69 is 440 Hz.
int NoteOfFrequency(int fnum, int block) {
    // F-number 580 in block 4 gives 580 * 49716 / 65536 = 439.99 Hz, which rounds to note 69.
    double hz = fnum * double(ChipRate) / double(1 << (20 - block));
    return int(std::lround(69 + 12 * std::log2(hz / 440)));
}

} // namespace

std::vector<Write> ReadVgm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (b.size() < 0x40 || b[0] != 'V' || b[1] != 'g' || b[2] != 'm' || b[3] != ' ')
        throw std::runtime_error(path + " is not a VGM file");
    std::vector<Write> writes;
    int64_t sample = 0;
    // The offset stored at 34h counts from 34h itself: a stored 0Ch puts the data at 40h. The loop
    // has no end test; it leaves at command 66h or by an exception.
    for (size_t at = 0x34 + U32(b, 0x34);;) {
        uint8_t command = ByteAt(b, at++);
        if (command == 0x5A) {
            writes.push_back({sample, ByteAt(b, at), ByteAt(b, at + 1)});
            at += 2;
        } else if (command == 0x61) {
            sample += ByteAt(b, at) | ByteAt(b, at + 1) << 8;
            at += 2;
        } else if (command == 0x62 || command == 0x63) {
            // One frame at 60 Hz (44100 / 60 = 735) or at 50 Hz (44100 / 50 = 882).
            sample += command == 0x62 ? 735 : 882;
        } else if (command >= 0x70 && command <= 0x7F) {
            sample += command - 0x70 + 1;
        } else if (command == 0x66) {
            return writes;
        } else {
            throw std::runtime_error(path + ": command " + std::to_string(command) +
                                     " is not one of a YM3812 stream");
        }
    }
}

int ByteOf(uint8_t low, uint8_t high, bool keyedOff) {
    // Without the key-on bit, the one pair accepted is 58h, 1Dh followed by a key-off, which reads
    // as the bare KeyOffFrom byte.
    if (!(high & 0x20)) return low == 0x58 && high == 0x1D && keyedOff ? KeyOffFrom : -1;
    if (low == 0 && high == 0x20) return keyedOff ? -1 : 0;
    // The high byte holds the top two F-number bits and above them three block bits: 44h, 32h
    // gives F-number 244h = 580 in block 4. F-number 0 must be turned away before the logarithm.
    int fnum = low | (high & 3) << 8, block = (high >> 2) & 7;
    if (fnum == 0) return -1;
    int n = NoteOfFrequency(fnum, block);
    if (n < 1 || n >= KeyOffFrom) return -1;
    return keyedOff ? KeyOffFrom + n : n;
}

namespace {

// What one channel was written since its last frequency write.
struct ChannelWrites {
    // -1 marks a register not written yet; a step needs both for a byte.
    int low = -1, high = -1;
    bool keyedOff = false;
};

int ByteWritten(const ChannelWrites& w) {
    if (w.low < 0 || w.high < 0) return -1;
    return ByteOf(uint8_t(w.low), uint8_t(w.high), w.keyedOff);
}

} // namespace

std::vector<Segment> StepsOf(const std::vector<Write>& writes) {
    std::vector<Segment> segments(1);
    std::array<ChannelWrites, 6> pending;
    bool full = false;
    for (const Write& w : writes) {
        int channel = w.reg & 0x0F;
        // Unlike the pending writes, this level holds across steps and silences until register 40h
        // is written again.
        if (w.reg == 0x40) full = w.value == 0x51;
        if ((w.reg & 0xF0) == 0xA0 && channel < 6) {
            // A new low byte forgets what came before it, so a key-off written ahead of the new
            // frequency is not taken for the high byte.
            pending[channel] = {w.value, -1, false};
        } else if ((w.reg & 0xF0) == 0xB0 && channel < 6) {
            ChannelWrites& c = pending[channel];
            if (c.high < 0)
                c.high = w.value;
            else if (w.value == 0)
                c.keyedOff = true;
        } else if (w.reg == 0xBD && (w.value & 0x20)) {
            Step s;
            s.sample = w.sample;
            for (int c = 0; c < 6; ++c) s.bytes[c + 1] = ByteWritten(pending[c]);
            s.snare = w.value & 0x08;
            s.hiHat = w.value & 0x01;
            s.fullVolume = full;
            segments.back().steps.push_back(s);
            // Without this a channel left unwritten in the next step would repeat its old byte
            // instead of reading -1.
            pending = {};
        } else if (w.reg == 0xBD) {
            // Several silences in a row open no empty segments: only the first one after a step
            // closes the stretch.
            if (!segments.back().steps.empty()) {
                segments.back().silenceAt = w.sample;
                segments.emplace_back();
            }
            pending = {};
        }
    }
    // Callers read the first step of a segment unchecked, so no empty one may be returned; a
    // stream without steps gives an empty list.
    if (segments.back().steps.empty()) segments.pop_back();
    return segments;
}

namespace {

struct Song {
    char letter;
    SongRules rules;
    std::vector<std::array<uint8_t, TrackLength>> tracks; // index 1 to 11
};

// The tracks lie end to end in the score, so each length also decides where the next track starts:
// with lengths 3 and 2, track 2 reads score[3] and score[4]. Positions past a track's length stay
// 0.
Song Expand(char letter, const uint8_t* score, const int16_t (&lengths)[TrackCount],
            const SongRules& rules) {
    Song s{letter, rules, std::vector<std::array<uint8_t, TrackLength>>(TrackCount + 1)};
    for (int t = 1, source = 0; t <= TrackCount; ++t) {
        s.tracks[t].fill(0);
        for (int p = 0; p < lengths[t - 1]; ++p) s.tracks[t][size_t(p)] = score[source++];
    }
    return s;
}

const Song& SongOf(char letter) {
    static const Song a = Expand('A', ScoreA, TrackLengthsA, SongARules);
    static const Song b = Expand('B', ScoreB, TrackLengthsB, SongBRules);
    return letter == 'A' ? a : b;
}

struct Place {
    int position, drumPosition, next;
};

// The sequencer's rules for one step from `p` with the finale flag `f`.
Place Rule(const SongRules& r, int p, bool f) {
    Place at{p, p, p + 1};
    if (p == r.jumpFrom && f == bool(r.jumpWhen))
        at.drumPosition = r.jumpTo, at.next = r.jumpTo + 1;
    if ((!f || r.wrapsInFinale) && at.next == r.wrap) at.next = 0;
    return at;
}

bool Hit(uint8_t b) {
    return b != 0 && b != KeyOffFrom;
}

// A melodic channel that was not written holds -1, which equals no track byte, so such a step
// matches nowhere.
bool Matches(const Song& s, const Step& step, const Place& at) {
    if (at.position >= TrackLength || at.drumPosition >= TrackLength) return false;
    for (int c = 1; c <= MelodicTracks; ++c)
        if (step.bytes[size_t(c)] != s.tracks[size_t(c)][size_t(at.position)]) return false;
    return step.snare == Hit(s.tracks[SnareTrack][size_t(at.drumPosition)]) &&
           step.hiHat == Hit(s.tracks[HiHatTrack][size_t(at.drumPosition)]);
}

// Follows the steps from index `from` on, starting at position p with flag
// f; the flag may rise between two steps (never fall). Returns how many
// steps match in a row, labelling them when `label` is set.
size_t Follow(const Song& s, std::vector<Step>& steps, size_t from, int p, bool f, bool label) {
    size_t i = from;
    for (; i < steps.size(); ++i) {
        bool chosen = false;
        // The flag as it stands is tried before a risen one. The step alone may look the same
        // under both, so the following step must match too; a run therefore stops one step short
        // of the first mismatch, except at the end of the segment.
        for (bool flag : {f, true}) {
            if (flag < f) continue;
            Place at = Rule(s.rules, p, flag);
            bool nextToo =
                i + 1 == steps.size() || Matches(s, steps[i + 1], Rule(s.rules, at.next, flag));
            if (!Matches(s, steps[i], at) || !nextToo) continue;
            if (label) {
                Step& step = steps[i];
                step.song = s.letter, step.position = at.position, step.finale = flag;
                step.drumPosition = at.drumPosition;
            }
            f = flag, p = at.next, chosen = true;
            break;
        }
        if (!chosen) break;
    }
    return i - from;
}

} // namespace

void Place(Segment& segment) {
    std::vector<Step>& steps = segment.steps;
    // Greedy: the longest run from here is labelled, then the search starts again behind it. Only
    // a strictly longer run replaces the best, so ties go to song A, then to the lowered flag,
    // then to the lowest position.
    for (size_t from = 0; from < steps.size();) {
        const Song* best = nullptr;
        int bestStart = 0;
        bool bestFlag = false;
        size_t bestLength = 0;
        for (char letter : {'A', 'B'})
            for (bool f : {false, true})
                for (int p = 0; p < TrackLength; ++p) {
                    size_t n = Follow(SongOf(letter), steps, from, p, f, false);
                    if (n > bestLength)
                        best = &SongOf(letter), bestStart = p, bestFlag = f, bestLength = n;
                }
        if (!best) {
            ++from; // a step no song plays: left unplaced
            continue;
        }
        // Repeats the winning run, now labelling; it matched at least one step, so `from` moves
        // on.
        from += Follow(*best, steps, from, bestStart, bestFlag, true);
    }
}

} // namespace songmeter
