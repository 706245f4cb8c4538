// The sequencer: notes, the rhythm register, each song's jump, wrap and end
// points on the real scores and on marked fixture tracks, whole loops and
// endings, and the retrace wait that carries the polled step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "chip_log.h"
#include "music/music.h"
#include "vga/video.h"

using namespace music_testing;

namespace {

struct NoteCase {
    int channel, b;
    Writes expected;
};

const NoteCase NoteCases[] = {
    {1, 60, {{0xA0, 0x58}, {0xB0, 0x31}}},                // middle C
    {2, 69, {{0xA1, 0x44}, {0xB1, 0x32}}},                // A 440 Hz
    {1, 29, {{0xA0, 0xCC}, {0xB0, 0x25}}},                // song A's lowest bass note
    {6, 84, {{0xA5, 0x58}, {0xB5, 0x39}}},                // highest note of the songs
    {1, 12, {{0xA0, 0x58}, {0xB0, 0x21}}},                // lowest playable note, block 0
    {4, 107, {{0xA3, 0x8B}, {0xB3, 0x3E}}},               // highest playable note, block 7
    {3, 187, {{0xA2, 0x58}, {0xB2, 0x31}, {0xB2, 0x00}}}, // middle C on its last step
    {5, 234, {{0xA4, 0x8B}, {0xB4, 0x3E}, {0xB4, 0x00}}}, // highest note on its last step
    {1, 0, {{0xA0, 0x00}, {0xB0, 0x20}}},                 // rest: keyed at F-number 0
    {1, 127, {{0xA0, 0x58}, {0xB0, 0x1D}, {0xB0, 0x00}}}, // key-off
};

TEST(PlayNote, WritesPitchBlockAndKey) {
    for (const NoteCase& c : NoteCases) {
        pc::Machine machine;
        ChipLog log(machine);
        PlayNote(uint8_t(c.channel), uint8_t(c.b));
        EXPECT_EQ(log.writes, c.expected) << "PlayNote(" << c.channel << ", " << c.b << ")";
    }
}

// Every note the scores may hold, against the pitch model.
TEST(PlayNote, EveryPlayableNoteAndItsLastStep) {
    pc::Machine machine;
    ChipLog log(machine);
    for (int n = 12; n <= 107; ++n)
        for (int b : {n, n + 127}) {
            PlayNote(2, uint8_t(b));
            EXPECT_EQ(log.take(), ModelNote(2, b)) << "byte " << b;
        }
}

struct RhythmCase {
    int snare, hiHat, rhythm;
};

// Only a byte other than 0 and 127 strikes a drum; rhythm mode stays on.
const RhythmCase RhythmCases[] = {
    {0, 0, 0x20},     {127, 127, 0x20}, {0, 127, 0x20}, {175, 0, 0x28}, {127, 177, 0x21},
    {175, 177, 0x29}, {48, 50, 0x29},   {1, 0, 0x28},   {0, 255, 0x21}, {126, 128, 0x29},
};

TEST(Step, RhythmRegisterFromTheDrumTracks) {
    for (const RhythmCase& c : RhythmCases) {
        pc::Machine machine;
        LoadSongB();
        std::memset(Tracks, 0, sizeof Tracks);
        Tracks[7][0] = uint8_t(c.snare);
        Tracks[9][0] = uint8_t(c.hiHat);
        ChipLog log(machine);
        MusicPolledTick();
        ASSERT_FALSE(log.writes.empty());
        EXPECT_EQ(log.writes.back(), (Write{0xBD, c.rhythm}))
            << "snare " << c.snare << ", hi-hat " << c.hiHat;
    }
}

enum class Song { A, B };

struct RuleCase {
    const char* what;
    Song song;
    int pos, finale, endedBefore;
    int melodic, drums, next, ended; // what the step plays and leaves
};

const RuleCase RuleCases[] = {
    {"A jumps over its ending while looping", Song::A, 1512, 0, 0, 1512, 1584, 1585, 0},
    {"A plays into its ending", Song::A, 1512, 1, 0, 1512, 1512, 1513, 0},
    {"A wraps after its loop tail", Song::A, 1607, 0, 0, 1607, 1607, 0, 0},
    // A flag raised in the loop tail has no end point ahead: the song
    // goes round to reach its ending.
    {"A wraps in its loop tail even in the finale", Song::A, 1607, 1, 0, 1607, 1607, 0, 0},
    {"A plays on in its loop tail in the finale", Song::A, 1590, 1, 0, 1590, 1590, 1591, 0},
    {"A reaches its end point", Song::A, 1558, 1, 0, 1558, 1558, 1559, 1},
    {"A has no end point while looping", Song::A, 1558, 0, 0, 1558, 1558, 1559, 0},
    {"A plays on after its end point", Song::A, 1559, 1, 1, 1559, 1559, 1560, 1},
    {"A does not take song B's jump", Song::A, 840, 1, 0, 840, 840, 841, 0},
    {"A from its start", Song::A, 0, 0, 0, 0, 0, 1, 0},
    {"B jumps into its ending", Song::B, 840, 1, 0, 840, 888, 889, 0},
    {"B plays its loop tail while looping", Song::B, 840, 0, 0, 840, 840, 841, 0},
    {"B wraps while looping", Song::B, 863, 0, 0, 863, 863, 0, 0},
    {"B runs past its wrap point in the finale", Song::B, 863, 1, 0, 863, 863, 864, 0},
    {"B reaches its end point", Song::B, 911, 1, 0, 911, 911, 912, 1},
    {"B has no end point while looping", Song::B, 911, 0, 0, 911, 911, 912, 0},
    {"B does not take song A's jump", Song::B, 1512, 0, 0, 1512, 1512, 1513, 0},
    {"B does not take song A's wrap", Song::B, 1607, 0, 0, 1607, 1607, 1608, 0},
    {"B never clears the end", Song::B, 0, 1, 1, 0, 0, 1, 1},
};

// Tracks in which only the expected positions sound: all six channels play
// middle C at the melodic position, the snare strikes only at the drum
// position and the hi-hat everywhere else.
void MarkPositions(int melodic, int drums) {
    std::memset(Tracks, 0, sizeof Tracks);
    for (int c = 0; c < 6; ++c) Tracks[c][melodic] = 60;
    Tracks[7][drums] = 175;
    for (int p = 0; p < TrackLength; ++p)
        if (p != drums) Tracks[9][p] = 177;
}

void CheckRule(const RuleCase& c, bool marked) {
    pc::Machine machine;
    c.song == Song::A ? LoadSongA() : LoadSongB();
    if (marked) MarkPositions(c.melodic, c.drums);
    SongPos = uint16_t(c.pos);
    FinaleFlag = uint16_t(c.finale);
    SongEnded = uint16_t(c.endedBefore);
    ChipLog log(machine);
    c.song == Song::A ? MusicTimerTick() : MusicPolledTick();
    std::string what = std::string(c.what) + (marked ? ", marked tracks" : ", real score");
    EXPECT_EQ(log.writes, ModelStep(c.melodic, c.drums)) << what;
    EXPECT_EQ(SongPos, c.next) << what;
    EXPECT_EQ(SongEnded, c.ended) << what;
    EXPECT_EQ(FinaleFlag, c.finale) << what;
}

} // namespace

TEST(SongRules, JumpWrapAndEndPoints) {
    for (const RuleCase& c : RuleCases) {
        CheckRule(c, false);
        CheckRule(c, true);
    }
}

namespace {

struct SongRun {
    int steps = 0;
    std::set<int> played; // positions the channels played
    std::set<int> rhythm; // values written to BDh
    int highest = 0;
};

// Steps the loaded song from `from` with the flag given until `done`.
template <typename Done>
SongRun Play(pc::Machine& machine, void (*step)(), int from, int finale, Done done) {
    SongRun run;
    SongPos = uint16_t(from);
    FinaleFlag = uint16_t(finale);
    machine.opl().setWriteSink([&](pc::Time, uint8_t reg, uint8_t value) {
        if (reg == 0xBD) run.rhythm.insert(value);
    });
    do {
        run.played.insert(SongPos);
        step();
        run.highest = std::max<int>(run.highest, SongPos);
        ++run.steps;
    } while (!done() && run.steps < 10000);
    machine.opl().setWriteSink(nullptr);
    return run;
}

bool Contains(const std::set<int>& s, int from, int to) {
    for (int p = from; p <= to; ++p)
        if (!s.count(p)) return false;
    return true;
}

bool Touches(const std::set<int>& s, int from, int to) {
    auto it = s.lower_bound(from);
    return it != s.end() && *it <= to;
}

const std::set<int> RhythmValues = {0x20, 0x21, 0x28, 0x29};

} // namespace

TEST(SongRules, SongALoopsOverItsEnding) {
    pc::Machine machine;
    LoadSongA();
    SongRun loop = Play(machine, MusicTimerTick, 0, 0, [] { return SongPos == 0; });
    EXPECT_EQ(loop.steps, 1536);
    EXPECT_TRUE(Contains(loop.played, 0, 1512));
    EXPECT_TRUE(Contains(loop.played, 1585, 1607));
    EXPECT_FALSE(Touches(loop.played, 1513, 1584));
    EXPECT_EQ(SongEnded, 0);
    EXPECT_TRUE(std::includes(RhythmValues.begin(), RhythmValues.end(), loop.rhythm.begin(),
                              loop.rhythm.end()));
}

TEST(SongRules, SongBLoopsOverItsEnding) {
    pc::Machine machine;
    LoadSongB();
    SongRun loop = Play(machine, MusicPolledTick, 0, 0, [] { return SongPos == 0; });
    EXPECT_EQ(loop.steps, 864);
    EXPECT_TRUE(Contains(loop.played, 0, 863));
    EXPECT_EQ(loop.highest, 863);
    EXPECT_EQ(SongEnded, 0);
    EXPECT_TRUE(std::includes(RhythmValues.begin(), RhythmValues.end(), loop.rhythm.begin(),
                              loop.rhythm.end()));
}

struct EndingCase {
    const char* what;
    Song song;
    int flagAt, steps, highest;
};

// Steps from the position where the flag is raised to the step that ends
// the song, and the highest position reached on the way.
const EndingCase EndingCases[] = {
    {"A from its start", Song::A, 0, 1559, 1559},
    {"A in its body", Song::A, 1000, 559, 1559},
    {"A at its jump point", Song::A, 1512, 47, 1559},
    {"A in its loop tail goes round once more", Song::A, 1590, 18 + 1559, 1607},
    {"B from its start", Song::B, 0, 864, 912},
    {"B after its jump point", Song::B, 850, 62, 912},
};

TEST(SongRules, EndingsFromWhereTheFlagIsRaised) {
    for (const EndingCase& c : EndingCases) {
        pc::Machine machine;
        c.song == Song::A ? LoadSongA() : LoadSongB();
        SongRun run = Play(machine, c.song == Song::A ? MusicTimerTick : MusicPolledTick, c.flagAt,
                           1, [] { return SongEnded == 1; });
        EXPECT_EQ(run.steps, c.steps) << c.what;
        EXPECT_EQ(run.highest, c.highest) << c.what;
        EXPECT_EQ(SongEnded, 1) << c.what;
    }
}

// After its end point song A keeps stepping through the silent rest of the
// ending and the loop tail, then starts over, never leaving its tracks.
TEST(SongRules, SongAAfterItsEndStaysInsideItsTracks) {
    pc::Machine machine;
    LoadSongA();
    SongRun run = Play(machine, MusicTimerTick, 1558, 1, [] { return SongPos == 0; });
    EXPECT_EQ(run.steps, 1608 - 1558);
    EXPECT_EQ(run.highest, 1607);
    EXPECT_EQ(SongEnded, 1);
    EXPECT_EQ(FinaleFlag, 1);
}

namespace {

struct Access {
    pc::Time time;
    uint16_t port;
    uint8_t value;
    bool write;
    bool operator==(const Access&) const = default;
};

// The accesses of one wait begun `delay` microseconds after power-on, and
// the time it returns.
std::vector<Access> TraceWait(void (*wait)(), uint32_t delay, pc::Time& returned) {
    pc::Machine machine;
    pc::ChargeProcessorTime(delay);
    std::vector<Access> trace;
    machine.setPortTrace([&](const pc::PortAccess& a) {
        trace.push_back({a.time, a.port, a.value, a.write});
    });
    wait();
    returned = machine.now();
    return trace;
}

} // namespace

// Begun inside a retrace, just before one, or in the middle of a frame.
TEST(WaitRetraceTicking, WithoutATickDueItIsTheRetraceWait) {
    for (uint32_t delay : {0u, 30u, 5000u, 14200u}) {
        pc::Time plain = 0, ticking = 0;
        std::vector<Access> expected = TraceWait(WaitRetrace, delay, plain);
        std::vector<Access> actual = TraceWait([] { WaitRetraceTicking(false); }, delay, ticking);
        EXPECT_EQ(actual, expected) << "after " << delay << " us";
        EXPECT_EQ(ticking, plain) << "after " << delay << " us";
    }
}

// One polled step per call, in the visible part of the frame that ends
// with the retrace the call returns at.
TEST(WaitRetraceTicking, ATickDueStepsOnceBetweenRetraces) {
    pc::Machine machine;
    LoadSongB();
    SetupInstruments();
    std::vector<pc::Time> steps;
    machine.opl().setWriteSink([&](pc::Time t, uint8_t reg, uint8_t) {
        if (reg == 0xBD) steps.push_back(t);
    });
    constexpr int Calls = 300;
    for (int call = 1; call <= Calls; ++call) {
        int64_t before = machine.frame();
        WaitRetraceTicking(true);
        ASSERT_EQ(steps.size(), size_t(call));
        EXPECT_EQ(machine.frame(), before + 1);
        pc::Time inFrame = steps.back() % pc::FramePeriod;
        EXPECT_GE(inFrame, pc::RetraceLength) << "call " << call;
        EXPECT_EQ(steps.back() / pc::FramePeriod, before) << "call " << call;
    }
    EXPECT_EQ(SongPos, Calls % 864);
    machine.opl().setWriteSink(nullptr);
}
