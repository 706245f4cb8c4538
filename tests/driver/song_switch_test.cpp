// The driver's music moves: what the chip receives at each switch, in which
// state of the hook, the tracks and the song position, and the song A
// position that both returns resume from. A user break leaves neither the
// hook nor a sounding chip behind.
#include <gtest/gtest.h>

#include <cstring>

#include "chip_log.h"
#include "driver/driver.h"
#include "music/music.h"
#include "scores.h"
#include "test_machine.h"

using namespace music_testing;

namespace {

// Runs the driver's music moves on an emulated machine and compares every chip write, and the
// state it was made in, with a list of expected phases. The expected writes come from running the
// routines alone on a separate machine and from the score model. Tracks, SongPos, SavedSongPos and
// the timer vector are shared state that one move leaves for the next, so the steps of the long
// first test depend on their order.
int biosTicks = 0;
void BiosTick() {
    ++biosTicks;
}

// Tells the song by the leading bytes of the first track; '-' means neither score is there, as
// after the 0xEE fill.
char LoadedSong() {
    if (std::memcmp(Tracks[0], ScoreA, 1587) == 0) return 'A';
    if (std::memcmp(Tracks[0], ScoreB, 906) == 0) return 'B';
    return '-';
}

// A chip write with the state it was made in.
struct Seen {
    Write write;
    bool hooked;
    char song;
    int pos;
};

// The sink captures this object, so the destructor must take it out before the object goes, and
// the machine must outlive the watch.
class SwitchWatch {
  public:
    explicit SwitchWatch(pc::Machine& machine) : machine_(machine) {
        machine.opl().setWriteSink([this](pc::Time, uint8_t reg, uint8_t value) {
            // The state is read during the write itself, so a write made before unhooking or
            // loading differs from one made after it.
            seen.push_back({{reg, value},
                            machine_.vector(pc::TimerTickVector) == MusicTimerTick,
                            LoadedSong(),
                            SongPos});
        });
    }
    ~SwitchWatch() { machine_.opl().setWriteSink(nullptr); }

    std::vector<Seen> seen;

  private:
    pc::Machine& machine_;
};

struct Phase {
    const char* what;
    Writes writes;
    bool hooked;
    char song;
    int pos;
};

// The writes of a switch, phase after phase, each made in its state.
void ExpectPhases(std::vector<Seen> seen, const std::vector<Phase>& phases, const char* what) {
    size_t at = 0;
    for (const Phase& phase : phases)
        for (const Write& w : phase.writes) {
            // Guards the index below. A failed ASSERT leaves only this function; the calling test
            // goes on.
            ASSERT_LT(at, seen.size()) << what << ": " << phase.what;
            const Seen& s = seen[at++];
            ASSERT_EQ(s.write, w) << what << ": " << phase.what;
            EXPECT_EQ(s.hooked, phase.hooked) << what << ": " << phase.what;
            EXPECT_EQ(s.song, phase.song) << what << ": " << phase.what;
            EXPECT_EQ(s.pos, phase.pos) << what << ": " << phase.what;
        }
    EXPECT_EQ(at, seen.size()) << what << ": more writes than expected";
}

// Runs the routine on a machine of its own; both tests call this before they build theirs.
Writes WritesOf(void (*routine)()) {
    pc::Machine machine;
    ChipLog log(machine);
    routine();
    return log.take();
}

// Only the hooked tick moves SongPos, so without the hook this loop does not end. The time is
// charged in small pieces because a position jumped over between two looks would be missed.
void RunUntilSongPos(int pos) {
    while (SongPos != pos) pc::ChargeProcessorTime(1000);
}

} // namespace

TEST(SongSwitch, OrderOfEachMoveAndTheSavedPosition) {
    const Writes silence = WritesOf(MusicSilence);
    const Writes setup = WritesOf(SetupInstruments);
    const Writes volumeZero = ModelVolume(0);

    pc::Machine machine;
    pc::SetInterruptVector(pc::TimerTickVector, BiosTick);
    std::memset(Tracks, 0xEE, sizeof Tracks);
    // A position no load leaves: seeing 999 with song '-' proves that the instruments were written
    // before the song was loaded.
    SongPos = 999;
    {
        SwitchWatch watch(machine);
        StartSongA();
        ExpectPhases(watch.seen, {{"instruments before the song", setup, false, '-', 999}},
                     "start");
        EXPECT_EQ(LoadedSong(), 'A');
        EXPECT_EQ(SongPos, 0);
    }
    HookSongA();
    EXPECT_EQ(OldTimerVector, BiosTick);
    RunUntilSongPos(700);

    {
        SwitchWatch watch(machine);
        SwitchToSongB(true);
        // Hooked is false already in the silence phase: were the tick still in place, it could
        // play another step after the silence. Position 700 turns to 0 with the load of song B.
        ExpectPhases(watch.seen,
                     {{"silence after unhooking", silence, false, 'A', 700},
                      {"instruments after loading", setup, false, 'B', 0}},
                     "first switch to song B");
    }
    EXPECT_EQ(SavedSongPos, 700);
    int ticks = biosTicks;
    pc::ChargeProcessorTime(1000000);
    EXPECT_EQ(SongPos, 0) << "song B is not played from the tick";
    EXPECT_GT(biosTicks, ticks) << "the old handler has the tick back";
    SongPos = 300; // as the scroller leaves it

    // The second round shows that the saved position survives a return: song A has reached 800 by
    // then, yet must resume at 700 again.
    for (int back = 1; back <= 2; ++back) {
        const char* what = back == 1 ? "first return to song A" : "second return to song A";
        SwitchWatch watch(machine);
        SwitchBackToSongA();
        ExpectPhases(watch.seen,
                     {{"silence", silence, false, 'B', 300},
                      {"instruments after loading", setup, false, 'A', 0},
                      {"volume 0", volumeZero, false, 'A', 0}},
                     what);
        // The volume writes were still seen at position 0, so the saved position is put back after
        // them.
        EXPECT_EQ(SongPos, 700) << what;
        EXPECT_EQ(machine.vector(pc::TimerTickVector), MusicTimerTick) << what;

        // The first tick plays the saved position, at volume 0.
        watch.seen.clear();
        RunUntilSongPos(701);
        // SongPos reaches 701 once step 700 has been played, so the list holds the writes of that
        // one step.
        std::vector<Seen> step = watch.seen;
        ASSERT_EQ(step.size(), ModelStep(700, 700).size()) << what;
        for (size_t i = 0; i < step.size(); ++i)
            EXPECT_EQ(step[i].write, ModelStep(700, 700)[i]) << what;
        for (const Write& w : volumeZero) EXPECT_EQ(machine.opl().reg(uint8_t(w.reg)), w.value);

        RunUntilSongPos(800);
        if (back == 2) break;
        watch.seen.clear();
        SwitchToSongB(false);
        ExpectPhases(watch.seen,
                     {{"silence after unhooking", silence, false, 'A', 800},
                      {"instruments after loading", setup, false, 'B', 0}},
                     "second switch to song B");
        EXPECT_EQ(SavedSongPos, 700) << "saved once, on the first switch";
        SongPos = 300;
    }

    // The second pass finds the old handler in place already and must leave it there, with the
    // same silence written again.
    for (const char* what : {"stop", "stop with the hook already removed"}) {
        SwitchWatch watch(machine);
        StopMusic();
        ExpectPhases(watch.seen, {{"silence after unhooking", silence, false, 'A', 800}}, what);
        EXPECT_EQ(machine.vector(pc::TimerTickVector), BiosTick) << what;
    }
}

TEST(SongSwitch, UserBreakRemovesTheHookAndSilencesTheChip) {
    const Writes silence = WritesOf(MusicSilence);
    pc::InterruptHandler onBreak;
    {
        pc::Machine machine;
        testing_support::ScriptedLines noInput({});
        machine.console().setInput(&noInput);
        // The run fails at the prompt for want of an answer, but by then the driver's break
        // handler is in the vector, from where it is carried to the second machine.
        ASSERT_EQ(machine.run(LoadProgram, DemoMain), pc::InputErrorExitCode);
        onBreak = machine.vector(pc::BreakVector);
    }

    pc::Machine machine;
    pc::SetInterruptVector(pc::BreakVector, onBreak);
    // Must come before HookSongA, which keeps the handler it finds as the one to restore.
    pc::SetInterruptVector(pc::TimerTickVector, BiosTick);
    SetupInstruments();
    LoadSongA();
    HookSongA();
    RunUntilSongPos(40);

    SwitchWatch watch(machine);
    machine.requestBreak();
    // The break takes effect when processor time is charged, so a single unit is enough to end the
    // program.
    EXPECT_EQ(testing_support::ExitCodeOf([] { pc::ChargeProcessorTime(1); }),
              pc::UserBreakExitCode);
    EXPECT_EQ(machine.vector(pc::TimerTickVector), BiosTick);
    ExpectPhases(watch.seen, {{"silence after unhooking", silence, false, 'A', 40}}, "break");
}
