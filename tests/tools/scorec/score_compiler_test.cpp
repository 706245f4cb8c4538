// The score compiler refuses every score that would not play as written,
// naming the file and line of the offending step.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "run_program.h"

namespace {

// Outcome of one compiler run. A status of 0 means the score was accepted. The tests search
// messages for parts of the text and also print it when an expectation fails.
struct Result {
    int status;
    std::string messages;
};

// Writes text as a score file and runs the compiler on it (check only).
Result Compile(const std::string& name, const std::string& text) {
    // Per case: CTest runs the cases side by side.
    std::string path = testing::TempDir() +
                       testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the compiler opens the file. A named stream could still hold unwritten text when the
    // compiler runs.
    std::ofstream(path) << text;
    run_program::Outcome run =
        run_program::Run({std::string(FROSTNIGHT_BINARY_DIR) + "/tools/scorec/scorec", path});
    return {run.status, run.messages};
}

// A silent song of the right lengths; {track N} marks where a case puts the
// body of track N (line 2 + 2 * index of the track in this list).
const char* const SilentA = "song A\n"
                            "track 1\n{1}\n"
                            "track 2\n{2}\n"
                            "track 3\n{3}\n"
                            "track 4\nr:1587\n"
                            "track 5\nr:1323\n"
                            "track 6\nr:1488\n"
                            "track 8\nhit C3\n{8}\n"
                            "track 10\nr:1585\n";
const char* const SilentB = "song B\n"
                            "track 1\n{1}\n"
                            "track 2\n{2}\n"
                            "track 3\nr:858\n"
                            "track 4\nr:648\n"
                            "track 8\nr:859\n"
                            "track 10\nhit D#3\n{10}\n"
                            "track 11\nr:907\n";

struct Case {
    const char* what;
    const char* song;
    int track;
    const char* body;
    // Counted in the filled text. A wrong track length is reported at the track's own line (2 for
    // track 1), other mistakes at the line of the body that holds them, so a newline in the body
    // moves the expected line by one.
    int line;            // where the message must point
    const char* message; // a part of the message
};

// The fixture with the given bodies in place of their tracks' marks, and
// a rest of the track's length everywhere else.
std::string Fill(const char* song, const std::vector<std::pair<int, std::string>>& bodies) {
    // Compares pointers, not text: a case must name SilentA itself, as a copy of it would be given
    // song B's lengths.
    const bool a = song == SilentA;
    // These rests must match the track lengths the compiler demands, or cases would fail on length
    // as well. {3} and {8} occur only in song A, {10} only in song B.
    const std::pair<const char*, const char*> rests[] = {{"{1}", a ? "r:1587" : "r:906"},
                                                         {"{2}", a ? "r:1578" : "r:906"},
                                                         {"{3}", "r:1608"},
                                                         {"{8}", "r:1607"},
                                                         {"{10}", "r:889"}};
    std::string text = song;
    for (auto [mark, rest] : rests) {
        size_t at = text.find(mark);
        // The other song's marks are skipped here. A body given for a track without a mark in this
        // song is therefore dropped silently, and the score stays silent.
        if (at == std::string::npos) continue;
        std::string body = rest;
        // The braces are part of the comparison, so track 1 matches "{1}" and not "{10}". If a
        // track is listed twice, the last body wins.
        for (const auto& [track, mine] : bodies)
            if ("{" + std::to_string(track) + "}" == mark) body = mine;
        text.replace(at, strlen(mark), body);
    }
    return text;
}

std::string Fill(const Case& c) {
    return Fill(c.song, {{c.track, c.body}});
}

// Apart from the wrong length itself, the bodies add up to their track's full length, so that only
// the intended mistake is left. For example r:10 C4~4 r:1573 is 10 + 4 + 1573 = 1587 steps, and
// C4! counts as one. A changed note length needs its rest adjusted to match.
const Case Cases[] = {
    {"wrong track length", SilentA, 1, "r:1586", 2, "track 1 has 1586 steps, it must have 1587"},
    {"note below the track's range", SilentA, 1, "r:10 B3:4 r:1573", 3, "note 59 lies outside"},
    {"note above the track's range", SilentA, 3, "r:10 C#3:4 r:1594", 7, "note 49 lies outside"},
    {"note without its key-off step", SilentA, 1, "r:10 C4~4 r:1573", 3, "is not closed"},
    {"pitch change without key-off", SilentA, 1, "r:10 C4~3\nD4:3 r:1571", 4, "pitch changes"},
    {"note after a plain rest", SilentA, 1, "z:10 C4:4 r:1573", 3, "needs a 127 step before"},
    {"drum hit without a 127 step", SilentA, 8, "z:9 C3! r:1597", 16, "drum hit needs a 127"},
    {"drum step that is a held note", SilentA, 8, "r:9 C3~1 r:1597", 16, "a drum step is 0, 127"},
    {"drum hit of the wrong note", SilentA, 8, "r:9 D3! r:1597", 16, "note 50 lies outside"},
    {"loop tail holding a note into a rest at 0", SilentA, 3, "r:1600\nC5~8", 8, "is not closed"},
    {"first note after the tail's plain rest", SilentA, 3, "C5:4 r:1596 z:8", 7,
     "(the step played before is 1607)"},
    {"melodic note in the drums-only jump step", SilentA, 1, "r:1584\nC4! r:2", 4, "never played"},
    {"drum hit at the jump target after a plain step", SilentA, 8, "z:1511 z:73\nC3! r:22", 17,
     "(the step played before is 1511)"},
    {"note after the end of the song", SilentA, 1, "r:1536\nC4:4 r:47", 4,
     "rests from position 1536"},
    {"ending note still sounding at the song's end", SilentB, 1, "r:889\nD2~17", 4,
     "is not closed"},
    {"note in song B's unplayed stretch", SilentB, 2, "r:870\nD4:4 r:32", 6, "never played"},
    {"hit in song B's jump step after a plain step", SilentB, 10, "z:888\nD#3!", 15,
     "(the step played before is 839)"},
    {"unknown token", SilentA, 1, "r:1587 Q5:4", 3, "unknown pattern or token 'Q5:4'"},
};

// The baseline for the other tests: as the bare fixtures compile, a refusal there comes from the
// body that was put in.
TEST(ScoreCompiler, AcceptsTheSilentFixtures) {
    for (const char* song : {SilentA, SilentB}) {
        Result r = Compile("silent.score", Fill(song, {}));
        EXPECT_EQ(r.status, 0) << r.messages;
    }
}

TEST(ScoreCompiler, RefusesEachViolationAtItsLine) {
    for (const Case& c : Cases) {
        Result r = Compile("fixture.score", Fill(c));
        std::string where = "fixture.score:" + std::to_string(c.line) + ":";
        EXPECT_NE(r.status, 0) << c.what;
        EXPECT_NE(r.messages.find(where), std::string::npos) << c.what << "\n" << r.messages;
        // Searched apart from the place, because message is only a part of the text and other
        // words may stand between them.
        EXPECT_NE(r.messages.find(c.message), std::string::npos) << c.what << "\n" << r.messages;
    }
}

// Notes a semitone, a major seventh or a minor ninth apart (or octaves
// more), followed in the order the song plays its positions: struck
// together, struck on a beat, or struck against a held note off the beat
// unless it passes by step.
struct Collision {
    const char* what;
    const char* song;
    const char* track1;
    const char* track2;
    int line;            // where the message must point; 0: the score is accepted
    const char* message; // a part of the message
};

// Positions are the sum of the lengths before a note. In r:8 C4:4 D4:2 E4:2 the E4 falls on 14,
// off the beat, and may pass against D#4; with D4:4 it falls on 16, a beat, and is refused. The
// names follow the distance in semitones: 72 against 59 is 13, a minor ninth, and 74 against 51 is
// 23, a major seventh and an octave. In the song B cases the 48 z steps cover the stretch the song
// jumps over, so C#2 at 889 follows C2 at 840 directly.
const Collision Collisions[] = {
    {"semitone struck together", SilentA, "r:8 C4:8 r:1571", "r:8 B3:8 r:1562", 3,
     "position 8: note 60 strikes a semitone against note 59 of track 2 (line 5), struck together"},
    {"semitone struck off the beat against a held note", SilentA, "r:12 C4:4 r:1571",
     "r:8 B3:16 r:1554", 3, "position 12: note 60 strikes a semitone against note 59"},
    {"semitone passing by step off the beat", SilentA, "r:8 C4:4 D4:2 E4:2 F#4:2 r:1569",
     "r:8 D#4:8 r:1562", 0, ""},
    {"semitone passing by step but struck on a beat", SilentA, "r:8 C4:4 D4:4 E4:4 r:1571",
     "r:8 D#4:16 r:1554", 3, "position 16: note 64 strikes a semitone against note 63"},
    {"minor ninth on a beat", SilentA, "r:16 C5:4 r:1567", "r:8 B3:16 r:1554", 3,
     "position 16: note 72 strikes a minor ninth against note 59 of track 2 (line 5), on a beat"},
    {"minor ninth off the beat against a held note", SilentA, "r:20 C5:4 r:1563",
     "r:8 B3:16 r:1554", 3,
     "position 20: note 72 strikes a minor ninth against note 59 of track 2 (line 5), held"},
    {"major seventh struck together", SilentA, "r:8 B4:8 r:1571", "r:8 C4:8 r:1562", 3,
     "position 8: note 71 strikes a major seventh against note 60 of track 2 (line 5), struck "
     "together"},
    {"major seventh off the beat against a held note", SilentA, "r:12 B4:4 r:1571",
     "r:8 C4:16 r:1554", 3, "position 12: note 71 strikes a major seventh against note 60"},
    {"major seventh passing by step off the beat", SilentA, "r:8 A4:4 B4:2 C#5:2 r:1571",
     "r:8 C4:6 r:1564", 0, ""},
    {"major seventh and an octave struck together", SilentA, "r:8 D5:8 r:1571", "r:8 D#3:8 r:1562",
     3, "position 8: note 74 strikes a major seventh and an octave against note 51"},
    {"minor ninth and an octave passing off the beat against a note held across the jump", SilentB,
     "r:840 C2! z:48 C#2:2 D2:2 r:13", "r:838 D4~3 D4! r:47 D4~3 D4! r:13", 0, ""},
    {"minor ninth and an octave struck together after the jump", SilentB, "r:841 z:48 C#2:4 r:13",
     "r:838 D4:3 r:48 D4:4 r:13", 3,
     "position 889: note 37 strikes a minor ninth and an octave against note 62 of track 2 (line "
     "5)"},
    {"semitone off the beat held to the end of the song", SilentA, "r:1505 C4~82", "r:1490 C#4~88",
     3, "position 1505: note 60 strikes a semitone against note 61 of track 2 (line 5)"},
};

TEST(ScoreCompiler, FindsSemitonesAndSeventhsApartInPlayingOrder) {
    for (const Collision& c : Collisions) {
        Result r = Compile("collision.score", Fill(c.song, {{1, c.track1}, {2, c.track2}}));
        // Accepted scores prove that the passing-note exception works; there is no message to look
        // for.
        if (c.line == 0) {
            EXPECT_EQ(r.status, 0) << c.what << "\n" << r.messages;
            continue;
        }
        // Place, track and message are joined into one string, so unlike in Case the message must
        // begin right after "track 1, ". The collision is expected at track 1's note, with track 2
        // named inside the message.
        std::string where = "collision.score:" + std::to_string(c.line) + ": track 1, " + c.message;
        EXPECT_NE(r.status, 0) << c.what;
        EXPECT_NE(r.messages.find(where), std::string::npos) << c.what << "\n" << r.messages;
    }
}

} // namespace
