// The score compiler refuses every score that would not play as written,
// naming the file and line of the offending step.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

struct Result {
    int status;
    std::string messages;
};

// Writes text as a score file and runs the compiler on it (check only).
Result Compile(const std::string& name, const std::string& text) {
    // Per case: CTest runs the cases side by side.
    std::string path = testing::TempDir() +
                       testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
    std::ofstream(path) << text;
    std::string command =
        std::string(FROSTNIGHT_BINARY_DIR) + "/tools/scorec/scorec " + path + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    Result r{0, ""};
    std::array<char, 256> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe)) r.messages += buffer.data();
    r.status = pclose(pipe);
    return r;
}

// A silent song of the right lengths; {track N} marks where a case puts the
// body of track N (line 2 + 2 * index of the track in this list).
const char* const SilentA = "song A\n"
                            "track 1\n{1}\n"
                            "track 2\nr:1578\n"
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
    int line;            // where the message must point
    const char* message; // a part of the message
};

std::string Fill(const Case& c) {
    std::string text = c.song;
    for (const char* t : {"{1}", "{2}", "{3}", "{8}", "{10}"}) {
        std::string defaults = c.song == SilentA ? (std::string(t) == "{1}"   ? "r:1587"
                                                    : std::string(t) == "{3}" ? "r:1608"
                                                                              : "r:1607")
                                                 : (std::string(t) == "{10}" ? "r:889" : "r:906");
        std::string mine = "{" + std::to_string(c.track) + "}";
        size_t at = text.find(t);
        if (at != std::string::npos) text.replace(at, strlen(t), mine == t ? c.body : defaults);
    }
    return text;
}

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
    {"loop tail holding a note into a rest at 0", SilentA, 3, "r:1600\nC2~8", 8, "is not closed"},
    {"first note after the tail's plain rest", SilentA, 3, "C2:4 r:1596 z:8", 7,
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

TEST(ScoreCompiler, AcceptsTheSilentFixtures) {
    for (const char* song : {SilentA, SilentB}) {
        Result r = Compile("silent.score", Fill({"", song, 0, "", 0, ""}));
        EXPECT_EQ(r.status, 0) << r.messages;
    }
}

TEST(ScoreCompiler, RefusesEachViolationAtItsLine) {
    for (const Case& c : Cases) {
        Result r = Compile("fixture.score", Fill(c));
        std::string where = "fixture.score:" + std::to_string(c.line) + ":";
        EXPECT_NE(r.status, 0) << c.what;
        EXPECT_NE(r.messages.find(where), std::string::npos) << c.what << "\n" << r.messages;
        EXPECT_NE(r.messages.find(c.message), std::string::npos) << c.what << "\n" << r.messages;
    }
}

} // namespace
