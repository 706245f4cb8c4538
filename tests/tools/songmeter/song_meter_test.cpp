// The song meter reads the show's register stream back as the songs'
// steps: the bytes the sequencer played, the positions they came from
// across jumps, wraps and the finale, each voice alone, and the weighting
// its levels are measured with.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "music/music.h"
#include "pc/machine.h"
#include "vgm_steps.h"
#include "voice_levels.h"

using namespace songmeter;

namespace {

// Records the chip's writes, one sample apart each, in the meter's form.
struct Recorder {
    explicit Recorder(pc::Machine& machine) : machine_(machine) {
        machine.opl().setWriteSink([this](pc::Time, uint8_t reg, uint8_t value) {
            writes.push_back({int64_t(writes.size()) * spacing, reg, value});
        });
    }
    ~Recorder() { machine_.opl().setWriteSink(nullptr); }
    std::vector<Write> writes;
    int64_t spacing = 1;

  private:
    pc::Machine& machine_;
};

TEST(SongMeter, ReadsBackEveryByteTheSequencerPlays) {
    const uint8_t bytes[] = {0, 127, 12, 29, 60, 69, 84, 107, 139, 156, 187, 211, 234};
    for (size_t first = 0; first < std::size(bytes); ++first) {
        pc::Machine machine;
        Recorder rec(machine);
        uint8_t played[7] = {};
        for (uint8_t c = 1; c <= 6; ++c) {
            played[c] = bytes[(first + c) % std::size(bytes)];
            PlayNote(c, played[c]);
        }
        OplWrite(0xBD, 0x29);
        std::vector<Segment> segments = StepsOf(rec.writes);
        ASSERT_EQ(segments.size(), 1u);
        ASSERT_EQ(segments[0].steps.size(), 1u);
        const Step& s = segments[0].steps[0];
        for (int c = 1; c <= 6; ++c) EXPECT_EQ(s.bytes[size_t(c)], played[c]) << "channel " << c;
        EXPECT_TRUE(s.snare && s.hiHat);
    }
}

struct Stretch {
    const char* what;
    char song;
    uint16_t start;
    int finaleAt; // the step before which the finale flag is raised, -1 never
    int steps;
};

const Stretch Stretches[] = {
    {"song A over its jump into the loop tail and the wrap", 'A', 1490, -1, 60},
    {"song A into its ending", 'A', 1490, 4, 60},
    {"song B over its loop tail and the wrap", 'B', 830, -1, 50},
    {"song B over its jump into the ending", 'B', 830, 0, 70},
};

TEST(SongMeter, PlacesStepsWhereTheSequencerPlayedThem) {
    for (const Stretch& run : Stretches) {
        SCOPED_TRACE(run.what);
        pc::Machine machine;
        run.song == 'A' ? LoadSongA() : LoadSongB();
        SetupInstruments();
        Recorder rec(machine);
        SongPos = run.start;
        std::vector<int> played;
        for (int i = 0; i < run.steps; ++i) {
            if (i == run.finaleAt) FinaleFlag = 1;
            played.push_back(SongPos);
            run.song == 'A' ? MusicTimerTick() : MusicPolledTick();
        }
        std::vector<Segment> segments = StepsOf(rec.writes);
        ASSERT_EQ(segments.size(), 1u);
        Place(segments[0]);
        ASSERT_EQ(segments[0].steps.size(), played.size());
        for (size_t i = 0; i < played.size(); ++i) {
            EXPECT_EQ(segments[0].steps[i].song, run.song) << "step " << i;
            EXPECT_EQ(segments[0].steps[i].position, played[i]) << "step " << i;
        }
    }
}

// A note on channel 2, then a hi-hat hit under it: each replay hears only
// its own voice (a rest's key-on at frequency 0 leaves the faintest hum,
// near -80 dBFS).
TEST(SongMeter, EachReplayHearsOnlyItsVoice) {
    pc::Machine machine;
    Recorder rec(machine);
    rec.spacing = 4000;
    SetupInstruments();
    for (uint8_t hit : {0x20, 0x21}) {
        for (uint8_t c = 1; c <= 6; ++c) PlayNote(c, c == 2 ? 69 : 0);
        OplWrite(0xBD, hit);
    }
    std::vector<Segment> segments = StepsOf(rec.writes);
    VoiceEnergy e = MeasureSteps(rec.writes, segments);
    ASSERT_EQ(e.samples.size(), 2u);
    auto db = [&](int voice, size_t step) {
        return 10 * std::log10(e.energy[size_t(voice)][step] / double(e.samples[step]) + 1e-30);
    };
    EXPECT_GT(db(1, 0), -60);
    EXPECT_GT(db(HiHat, 1), -60);
    EXPECT_LT(db(HiHat, 0), -70);
    for (int quiet : {0, 2, 3, 4, 5, Snare})
        for (size_t step : {0u, 1u}) EXPECT_LT(db(quiet, step), -70) << quiet;
    EXPECT_GT(e.energy[Mix][1], e.energy[1][1]);
}

// The A-weighting curve of IEC 61672 at the chip's rate, within 0.7 dB up
// to 12.5 kHz (well inside the standard's own tolerance for a class-1 meter).
TEST(SongMeter, WeighsByTheStandardCurve) {
    const struct {
        double hz, db;
    } curve[] = {{31.5, -39.4}, {63, -26.2}, {125, -16.1}, {250, -8.6},  {500, -3.2},
                 {1000, 0.0},   {2000, 1.2}, {4000, 1.0},  {8000, -1.1}, {12500, -4.3}};
    std::vector<Biquad> a = AWeighting(RenderRate);
    for (const auto& point : curve)
        EXPECT_NEAR(GainDb(a, point.hz, RenderRate), point.db, 0.7) << point.hz << " Hz";
    EXPECT_NEAR(GainDb({HighPass(500, RenderRate)}, 500, RenderRate), -3.0, 0.1);
    EXPECT_LT(GainDb({HighPass(500, RenderRate)}, 50, RenderRate), -39);
}

} // namespace
