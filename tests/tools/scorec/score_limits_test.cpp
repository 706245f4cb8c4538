// Scores that would make the compiler grow without end or overflow a
// number are refused with a message at their line, as any other mistake,
// instead of hanging the build or ending it with an uncaught exception.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "run_program.h"

namespace {

const std::string Compiler = FROSTNIGHT_BINARY_DIR "/tools/scorec/scorec";

struct Case {
    const char* what;
    const char* body; // the lines after "song A" and "track 1"
    const char* message;
};

const Case Cases[] = {
    {"a pattern that uses itself many times",
     "define p\nC4:2 C4:2 C4:2 C4:2 C4:2 C4:2 C4:2 C4:2 p p p p p p p p\nend\np\n",
     ":6: the score grows beyond"},
    {"counts nested until the track passes its longest",
     "define a\nz:100\nend\n"
     "define b\na*1000\nend\nb*1000\n",
     ":9: the score grows beyond"},
    {"an empty pattern repeated a billion times", "define e\nend\ne*999999999\n",
     ":5: the score grows beyond"},
    {"a rest longer than an int", "z:99999999999\n", ":3: the score grows beyond"},
    {"a note longer than an int", "C4:99999999999\n", ":3: the score grows beyond"},
    {"a position beyond an int", "@99999999999\n", ":3: position is 0 here"},
    {"a shift beyond an int", "define p\nC4:2\nend\np+99999999999\n",
     ":6: 'p+99999999999' shifts by more than 127"},
};

class ScoreLimits : public testing::TestWithParam<Case> {};

TEST_P(ScoreLimits, AreRefusedAtTheirLine) {
    // Per case: CTest runs the cases side by side.
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/') c = '_';
    std::string path = testing::TempDir() + "score_limits_" + name + ".score";
    std::ofstream(path) << "song A\ntrack 1\n" << GetParam().body;
    run_program::Outcome run = run_program::Run({Compiler, path});
    ASSERT_NE(run.status, -1) << "the compiler did not exit by itself\n" << run.messages;
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.messages.find(GetParam().message), std::string::npos) << run.messages;
}

INSTANTIATE_TEST_SUITE_P(Scores, ScoreLimits, testing::ValuesIn(Cases));

// A mistake inside a pattern repeats with every use; it is reported once.
TEST(ScoreLimits, SayAMistakeInAPatternOnce) {
    std::string path = testing::TempDir() + "score_limits_repeated.score";
    std::ofstream(path) << "song A\ntrack 1\ndefine p\nQ9\nend\ndefine q\np*100\nend\nq*100\n";
    std::string messages = run_program::Run({Compiler, path}).messages;
    int said = 0;
    for (size_t at = 0;
         (at = messages.find("unknown pattern or token 'Q9'", at)) != std::string::npos; ++at)
        ++said;
    EXPECT_EQ(said, 1) << messages;
}

} // namespace
