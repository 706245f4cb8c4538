// What each song must look like to the sequencer: its track lengths and note
// ranges, and the orders in which its positions are played.
#pragma once

#include <vector>

struct NoteRange {
    int low;
    int high;
};

struct SongLayout {
    int lengths[12];     // index 1 to 11
    NoteRange range[12]; // index 1 to 11, meaningful where the length is not 0
    // Positions in playing order, for the melodic tracks and for the drums
    // (they differ at the jump step, where only the drums read the target).
    std::vector<int> loopMelodic, loopDrums;               // one pass, then back to the start
    std::vector<int> endingMelodic, endingDrums;           // from the start to the last step played
    int restFrom;                                          // from here on the ending path is silent
    std::vector<int> neverPlayedMelodic, neverPlayedDrums; // positions no step ever plays
};

// The layout of song 'A' or 'B'; nullptr for any other letter.
const SongLayout* LayoutOf(char letter);

bool IsDrumTrack(int track);
