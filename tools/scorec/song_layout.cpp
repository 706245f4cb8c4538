#include "song_layout.h"

namespace {

void Append(std::vector<int>& path, int first, int last) {
    for (int p = first; p <= last; ++p) path.push_back(p);
}

// Song A loops 0..1512 then jumps to the tail 1585..1607 and wraps to 0; its
// drums read position 1584 in the jump step. With the finale flag it plays
// on from 1513 to its end point 1559 and, until the tick is stopped, a few
// steps more, silent from 1536.
SongLayout MakeLayoutA() {
    SongLayout s{{0, 1587, 1578, 1608, 1587, 1323, 1488, 0, 1607, 0, 1585, 0},
                 {{0, 0},
                  {60, 77},
                  {51, 82},
                  {29, 48},
                  {55, 67},
                  {72, 84},
                  {63, 84},
                  {0, 0},
                  {48, 48},
                  {0, 0},
                  {50, 50},
                  {0, 0}},
                 {},
                 {},
                 {},
                 {},
                 1536,
                 {1584},
                 {}};
    Append(s.loopMelodic, 0, 1512);
    Append(s.loopMelodic, 1585, 1607);
    Append(s.loopDrums, 0, 1511);
    Append(s.loopDrums, 1584, 1607);
    Append(s.endingMelodic, 0, 1583);
    Append(s.endingDrums, 0, 1583);
    return s;
}

// Song B loops 0..863. With the finale flag it jumps from 840 to its ending
// 889..911 (drums reading 888 in the jump step) and stops after 911; a fade
// may play some 25 steps more, all beyond the tracks' data. Its note ranges
// are the arrangement's own: only song A drives the equalizer.
SongLayout MakeLayoutB() {
    SongLayout s{{0, 906, 906, 858, 648, 0, 0, 0, 859, 0, 889, 907},
                 {{0, 0},
                  {36, 55},
                  {57, 65},
                  {69, 84},
                  {45, 53},
                  {0, 0},
                  {0, 0},
                  {0, 0},
                  {55, 55},
                  {0, 0},
                  {51, 51},
                  {51, 55}},
                 {},
                 {},
                 {},
                 {},
                 912,
                 {},
                 {}};
    Append(s.loopMelodic, 0, 863);
    Append(s.loopDrums, 0, 863);
    Append(s.endingMelodic, 0, 840);
    Append(s.endingMelodic, 889, 937);
    Append(s.endingDrums, 0, 839);
    Append(s.endingDrums, 888, 937);
    Append(s.neverPlayedMelodic, 864, 888);
    Append(s.neverPlayedDrums, 864, 887);
    return s;
}

const SongLayout LayoutA = MakeLayoutA();
const SongLayout LayoutB = MakeLayoutB();

} // namespace

const SongLayout* LayoutOf(char letter) {
    if (letter == 'A') return &LayoutA;
    if (letter == 'B') return &LayoutB;
    return nullptr;
}

bool IsDrumTrack(int track) {
    return track >= 7;
}
