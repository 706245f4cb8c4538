// The two songs as a listener meets them: the loops and endings, no voices
// fighting over one pitch, and the equalizer's bars kept moving by song A.
#include "scores.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "music/song_rules.h"
#include "scenes/equalizer_layout.h"

namespace {

struct SongShape {
    const uint8_t* score;
    const int16_t (&lengths)[TrackCount];
    int jumpFrom, jumpTo, wrap, end;
    bool jumpInFinale; // song B jumps into its ending, song A jumps over it
};

constexpr SongShape ShapeOf(const uint8_t* score, const int16_t (&lengths)[TrackCount],
                            const SongRules& r) {
    return {score, lengths, r.jumpFrom, r.jumpTo, r.wrap, r.end, r.jumpWhen == 1};
}

const SongShape SongA = ShapeOf(ScoreA, TrackLengthsA, SongARules);
const SongShape SongB = ShapeOf(ScoreB, TrackLengthsB, SongBRules);

using Tracks = std::vector<std::vector<uint8_t>>; // [track][position], track 1 to 11

Tracks Expand(const SongShape& s) {
    Tracks t(TrackCount + 1, std::vector<uint8_t>(TrackLength, 0));
    int source = 0;
    for (int track = 1; track <= TrackCount; ++track)
        for (int p = 0; p < s.lengths[track - 1]; ++p) t[track][p] = s.score[source++];
    return t;
}

// One step of the song rules: the position the melodic channels play, the
// one the drums read, and the position that follows.
struct Played {
    int melodic, drums, next;
    bool ended;
};

Played Step(const SongShape& s, int pos, bool finale) {
    Played r{pos, pos, pos + 1, false};
    if (pos == s.jumpFrom && finale == s.jumpInFinale) r.drums = s.jumpTo, r.next = s.jumpTo + 1;
    if (!finale && r.next == s.wrap) r.next = 0;
    r.ended = finale && r.next == s.end;
    return r;
}

std::vector<Played> Loop(const SongShape& s) {
    std::vector<Played> steps;
    int pos = 0;
    do {
        steps.push_back(Step(s, pos, false));
        pos = steps.back().next;
    } while (pos != 0 && steps.size() < 4000);
    return steps;
}

TEST(Songs, LoopLengths) {
    EXPECT_EQ(Loop(SongA).size(), 1536u); // 48 bars of 32 steps
    EXPECT_EQ(Loop(SongB).size(), 864u);  // 36 bars of 24 steps
}

// With the finale flag set from the start of the last bar, each song plays
// its cadence and every channel is keyed off before the end point.
TEST(Songs, EndingsSoundAndFallSilent) {
    for (const SongShape* s : {&SongA, &SongB}) {
        Tracks t = Expand(*s);
        int pos = s->jumpFrom - 24, notes = 0;
        std::vector<int> last(7, 0);
        for (Played p = Step(*s, pos, true);; p = Step(*s, p.next, true)) {
            for (int c = 1; c <= MelodicTracks; ++c) {
                last[c] = t[c][p.melodic];
                if (p.melodic > s->jumpFrom && NoteOf(uint8_t(last[c])) != 0) ++notes;
            }
            if (p.ended) break;
        }
        EXPECT_GT(notes, 0);
        for (int c = 1; c <= MelodicTracks; ++c)
            EXPECT_TRUE(last[c] == 0 || last[c] >= KeyOffFrom) << c;
    }
}

// Two melodic channels on one pitch at once sound as one voice with a beat
// between them; a minor second on a beat sounds like a wrong note.
TEST(Songs, NoUnisonsAndNoMinorSecondsOnBeats) {
    for (const SongShape* s : {&SongA, &SongB}) {
        Tracks t = Expand(*s);
        std::vector<Played> loop = Loop(*s);
        for (size_t i = 0; i < loop.size(); ++i) {
            int pos = loop[i].melodic;
            for (int a = 1; a <= MelodicTracks; ++a)
                for (int b = a + 1; b <= MelodicTracks; ++b) {
                    int na = NoteOf(t[a][pos]), nb = NoteOf(t[b][pos]);
                    if (na == 0 || nb == 0) continue;
                    std::string at = "tracks " + std::to_string(a) + " and " + std::to_string(b) +
                                     " at position " + std::to_string(pos);
                    EXPECT_NE(na, nb) << at;
                    if (i % 8 == 0) {
                        EXPECT_NE(std::abs(na - nb), 1) << at;
                    }
                }
        }
    }
}

// The equalizer lifts each bar for notes in its range, read from all 11
// tracks at the position the song stands on; ten seconds of song A are 182
// timer ticks.
TEST(Songs, SongALiftsEveryEqualizerBarWithinTenSeconds) {
    Tracks t = Expand(SongA);
    std::vector<int> seen; // positions SongPos stands on between ticks
    for (const Played& p : Loop(SongA)) seen.push_back(p.next);
    for (int bar = 0; bar < BarCount; ++bar) {
        int since = 0, longest = 0;
        for (size_t i = 0; i < 2 * seen.size(); ++i) {
            bool lifted = false;
            for (int track = 1; track <= TrackCount; ++track) {
                int n = NoteOf(t[track][seen[i % seen.size()]]);
                lifted |= n >= EqualizerBars[bar].lowNote && n <= EqualizerBars[bar].highNote;
            }
            since = lifted ? 0 : since + 1;
            longest = std::max(longest, since);
        }
        EXPECT_LT(longest, 182) << "bar " << bar + 1;
    }
}

} // namespace
