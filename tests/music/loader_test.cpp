// The song loader: where each score byte lands, what a load clears, and
// the song state it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "music/music.h"
#include "pc/machine.h"
#include "scores.h"

namespace {

struct SongData {
    const char* name;
    void (*load)();
    const uint8_t* score;
    size_t size;
    const int16_t* lengths;
};

const SongData Songs[] = {
    {"song A", LoadSongA, ScoreA, sizeof ScoreA, TrackLengthsA},
    {"song B", LoadSongB, ScoreB, sizeof ScoreB, TrackLengthsB},
};

// Byte p of track t (1 to 11).
uint8_t At(int t, int p) {
    return Tracks[t - 1][p];
}

} // namespace

TEST(SongLoader, ScoresFillTheirTracksInOrderAndTheRestReadsZero) {
    for (const SongData& song : Songs) {
        pc::Machine machine;
        std::memset(Tracks, 0xEE, sizeof Tracks);
        song.load();
        size_t source = 0;
        for (int t = 1; t <= TrackCount; ++t)
            for (int p = 0; p < TrackLength; ++p) {
                int expected = p < song.lengths[t - 1] ? song.score[source++] : 0;
                ASSERT_EQ(At(t, p), expected) << song.name << " track " << t << " position " << p;
            }
        EXPECT_EQ(source, song.size) << song.name;
    }
}

TEST(SongLoader, TrackBoundaries) {
    pc::Machine machine;
    LoadSongA();
    EXPECT_EQ(At(3, 1607), ScoreA[1587 + 1578 + 1608 - 1]);
    EXPECT_EQ(At(3, 1608), 0);
    EXPECT_EQ(At(1, 1587), 0);
    EXPECT_EQ(At(1, 1586), ScoreA[1586]);
    EXPECT_EQ(At(2, 0), ScoreA[1587]);

    LoadSongB();
    EXPECT_EQ(At(2, 0), ScoreB[906]);
    EXPECT_EQ(At(11, 0), ScoreB[5066]);
    EXPECT_EQ(At(11, 906), ScoreB[5972]);
    EXPECT_EQ(At(11, 907), 0);
}

// Song A's fifth and sixth tracks are long and song B has none: nothing of
// the song loaded before may survive, either way round.
TEST(SongLoader, NothingOfThePreviousSongSurvives) {
    pc::Machine machine;
    LoadSongA();
    ASSERT_GT(std::count_if(Tracks[4], Tracks[4] + TrackLength, [](uint8_t b) { return b; }), 0);
    LoadSongB();
    for (int t : {5, 6, 7, 9})
        for (int p = 0; p < TrackLength; ++p) ASSERT_EQ(At(t, p), 0) << "track " << t;
    for (int p = 859; p < TrackLength; ++p) ASSERT_EQ(At(8, p), 0) << "song A's track 8";
    LoadSongA();
    for (int p = 0; p < TrackLength; ++p) ASSERT_EQ(At(11, p), 0) << "song B's track 11";
}

TEST(SongLoader, ResetsTheSongState) {
    for (const SongData& song : Songs) {
        pc::Machine machine;
        SongPos = 1234;
        SongEnded = 1;
        FinaleFlag = 1;
        song.load();
        EXPECT_EQ(SongPos, 0) << song.name;
        EXPECT_EQ(SongEnded, 0) << song.name;
        EXPECT_EQ(FinaleFlag, 0) << song.name;
    }
}
