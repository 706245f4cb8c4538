#include "song_layout.h"

#include <algorithm>

#include "music/song_rules.h"

namespace {

void Append(std::vector<int>& path, int first, int last) {
    for (int p = first; p <= last; ++p) path.push_back(p);
}

// How a song must be laid out around the sequencer's rules for it: the
// track lengths, each track's note range, where the song falls silent, and
// how many steps it may still play after its end point (song A until the
// tick is stopped, song B during its fade).
struct SongPlan {
    const int16_t (&lengths)[TrackCount];
    SongRules rules;
    NoteRange range[TrackCount + 1];
    int restFrom;
    int stepsPastEnd;
};

// Song A loops 0..1512, then jumps to the tail 1585..1607 and wraps to 0;
// with the finale flag it plays on to its end point 1559 and a few steps
// more, silent from 1536. The tune is on track 3 (the plucked voice, the
// only one that stands above the others, up to C6) and the bass on track 4
// (F1 to C3); the arpeggios reach down to G3, and the hi-hat's hit is C#3
// so that it lifts the equalizer's third bar only, as the snare does, and
// leaves the fourth to the chords. The pads keep their earlier ranges.
const SongPlan PlanA{TrackLengthsA,
                     SongARules,
                     {{0, 0},
                      {60, 77},
                      {51, 82},
                      {65, 84},
                      {29, 48},
                      {72, 84},
                      {55, 84},
                      {0, 0},
                      {48, 48},
                      {0, 0},
                      {49, 49},
                      {0, 0}},
                     1536,
                     24};

// Song B loops 0..863; with the finale flag it jumps from 840 to its ending
// 889..911 and stops there; a fade may play some 25 steps more, all beyond
// the tracks' data. Its note ranges are the arrangement's own: only song A
// drives the equalizer.
const SongPlan PlanB{TrackLengthsB,
                     SongBRules,
                     {{0, 0},
                      {31, 41},
                      {52, 78},
                      {69, 84},
                      {55, 65},
                      {0, 0},
                      {0, 0},
                      {0, 0},
                      {55, 55},
                      {0, 0},
                      {51, 51},
                      {51, 55}},
                     912,
                     25};

// The positions one pass plays, for the melodic tracks and for the drums,
// which read the jump target in the jump step: with the jump, from 0 to the
// jump, then on after its target up to `last`; without it, 0 to `last`.
void AppendPass(std::vector<int>& melodic, std::vector<int>& drums, const SongRules& r, bool jumps,
                int last) {
    if (!jumps) {
        Append(melodic, 0, last);
        Append(drums, 0, last);
        return;
    }
    Append(melodic, 0, r.jumpFrom);
    Append(melodic, r.jumpTo + 1, last);
    Append(drums, 0, r.jumpFrom - 1);
    Append(drums, r.jumpTo, last);
}

// Positions up to `last`, the furthest either order reaches, that neither
// plays.
std::vector<int> NeverPlayed(const std::vector<int>& loop, const std::vector<int>& ending,
                             int last) {
    std::vector<int> never;
    for (int p = 0; p <= last; ++p)
        if (std::find(loop.begin(), loop.end(), p) == loop.end() &&
            std::find(ending.begin(), ending.end(), p) == ending.end())
            never.push_back(p);
    return never;
}

SongLayout MakeLayout(const SongPlan& plan) {
    const SongRules& r = plan.rules;
    SongLayout s{};
    s.lengths[0] = 0;
    for (int t = 1; t <= TrackCount; ++t) {
        s.lengths[t] = plan.lengths[t - 1];
        s.range[t] = plan.range[t];
    }
    s.restFrom = plan.restFrom;
    AppendPass(s.loopMelodic, s.loopDrums, r, r.jumpWhen == 0, r.wrap - 1);
    AppendPass(s.endingMelodic, s.endingDrums, r, r.jumpWhen == 1, r.end + plan.stepsPastEnd);
    int last = std::max(r.wrap - 1, r.end + plan.stepsPastEnd);
    s.neverPlayedMelodic = NeverPlayed(s.loopMelodic, s.endingMelodic, last);
    s.neverPlayedDrums = NeverPlayed(s.loopDrums, s.endingDrums, last);
    return s;
}

const SongLayout LayoutA = MakeLayout(PlanA);
const SongLayout LayoutB = MakeLayout(PlanB);

} // namespace

const SongLayout* LayoutOf(char letter) {
    if (letter == 'A') return &LayoutA;
    if (letter == 'B') return &LayoutB;
    return nullptr;
}

bool IsDrumTrack(int track) {
    return track > MelodicTracks;
}
