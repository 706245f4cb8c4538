// The shape of the two songs, for everything that reads or writes them: the
// loader, the sequencer, the equalizer, the score compiler and the tests.
// A song is 11 tracks of up to 2000 steps; its packed score holds each
// track's steps in track order, as many as the track's length. Tracks 1 to
// 6 play the melodic channels 1 to 6, track 8 the snare and track 10 the
// hi-hat; a track byte is 0 (nothing new), a note n from 1 to 126 (a new
// note, or the one held), or 127 + n (the key is released first, then n
// plays; 127 alone only releases it). Each song jumps, wraps and ends at
// its own positions.
#pragma once

#include <cstdint>

constexpr int TrackCount = 11;
constexpr int TrackLength = 2000;
constexpr int MelodicTracks = 6;
constexpr int SnareTrack = 8;
constexpr int HiHatTrack = 10;

constexpr uint8_t KeyOffFrom = 127;

// The note a track byte plays: n for n and for 127 + n, 0 for 0 and 127.
constexpr int NoteOf(uint8_t b) {
    return b >= KeyOffFrom ? b - KeyOffFrom : b;
}
constexpr bool ReleasesKey(uint8_t b) {
    return b >= KeyOffFrom;
}

// Track t (1 to 11) is entry t - 1.
constexpr int16_t TrackLengthsA[TrackCount] = {1587, 1578, 1608, 1587, 1323, 1488,
                                               0,    1607, 0,    1585, 0};
constexpr int16_t TrackLengthsB[TrackCount] = {906, 906, 858, 648, 0, 0, 0, 859, 0, 889, 907};

// Where a song jumps, wraps and ends. After the step at jumpFrom the song
// goes on at jumpTo + 1, and the drums of that step already read jumpTo;
// the jump is taken only when FinaleFlag is jumpWhen: song A jumps over its
// ending while it loops, song B jumps into its ending. Reaching wrap, the
// song goes back to 0 (song A even with FinaleFlag set: a flag raised
// while it plays its loop tail, past the jump and before the wrap, has
// neither the jump nor the end point ahead, so the song goes round once
// more to reach its ending instead of running off its tracks). With
// FinaleFlag set, reaching end ends the song.
struct SongRules {
    uint16_t jumpFrom;
    uint16_t jumpTo;
    uint16_t jumpWhen;
    uint16_t wrap;
    uint16_t end;
    bool wrapsInFinale;
};

constexpr SongRules SongARules = {1512, 1584, 0, 1608, 1559, true};
constexpr SongRules SongBRules = {840, 888, 1, 864, 912, false};
