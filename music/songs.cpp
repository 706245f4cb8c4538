// The two songs' packed scores and the loader that expands one of them into
// the track area the sequencer and the equalizer read.
#include <cstring>

#include "music/music.h"
#include "scores.h"
#include "vga/video.h"

uint8_t Tracks[TrackCount][TrackLength];

namespace {

// Clears every track, so that positions past a track's length and tracks
// the score leaves out read as rests, then spreads the score, staged at the
// start of StagingBuffer, over the tracks in order.
void LoadSong(const uint8_t* score, uint16_t size, const int16_t (&lengths)[TrackCount]) {
    for (auto& track : Tracks) std::memset(track, 0, TrackLength);
    std::memcpy(StagingBuffer, score, size);
    uint16_t source = 0;
    for (int t = 0; t < TrackCount; ++t)
        for (int p = 0; p < lengths[t]; ++p) Tracks[t][p] = StagingBuffer[source++];
    SongEnded = 0;
    FinaleFlag = 0;
    SongPos = 0;
}

} // namespace

void LoadSongA() {
    LoadSong(ScoreA, sizeof ScoreA, TrackLengthsA);
}

void LoadSongB() {
    LoadSong(ScoreB, sizeof ScoreB, TrackLengthsB);
}
