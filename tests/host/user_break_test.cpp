// A user break (SIGINT or SIGTERM through the program's own handlers) in
// every scene of the whole show and inside the timer tick while a song
// plays: the program ends at once with 130, the timer hook is the one it
// found, every voice of the chip is keyed off, and the frame log, WAV and
// VGM files are complete up to the break.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "host/headless.h"
#include "host/session.h"
#include "host/signals.h"
#include "scenes/scenes.h"
#include "test_machine.h"

using namespace testing_support;

namespace {

struct BreakCase {
    const char* scene;
    int framesIn;   // frames after the scene's marker
    bool inTheTick; // raised from a chip write of the tick handler
    int signal;
    bool wav; // the sound takes most of a run's time, so only some cases write it
};

const BreakCase Cases[] = {
    {"snowfall", 50, false, SIGINT, true},        {"nightfall", 40, false, SIGTERM, false},
    {"logo-rise", 30, false, SIGINT, false},      {"moonrise", 20, false, SIGTERM, false},
    {"lettering", 10, false, SIGINT, false},      {"sleigh", 60, false, SIGTERM, false},
    {"scroller", 300, false, SIGINT, true},       {"sprite-bounce", 500, false, SIGTERM, false},
    {"checker-balls", 900, false, SIGINT, false}, {"equalizer", 200, false, SIGTERM, false},
    {"credits", 700, false, SIGINT, false},       {"snowfall", 100, true, SIGTERM, true},
    {"checker-balls", 400, true, SIGINT, false},  {"credits", 100, true, SIGTERM, false},
};

std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

// The chip's registers after the VGM file's last write; fails on a
// command that a YM3812 stream does not hold.
std::vector<uint8_t> ChipAtTheEnd(const std::vector<uint8_t>& vgm) {
    std::vector<uint8_t> chip(256, 0);
    size_t at = 0x34 + U32(vgm, 0x34);
    while (at < vgm.size() && vgm[at] != 0x66) {
        uint8_t command = vgm[at];
        if (command == 0x5A && at + 2 < vgm.size()) {
            chip[vgm[at + 1]] = vgm[at + 2];
            at += 3;
        } else if (command == 0x61) {
            at += 3;
        } else if (command == 0x62 || command == 0x63 || (command >= 0x70 && command <= 0x7F)) {
            at += 1;
        } else {
            ADD_FAILURE() << "command " << int(command) << " at " << at;
            break;
        }
    }
    return chip;
}

// Passes everything on to the show run and raises the signal when due.
class BreakingObserver : public pc::MachineObserver {
  public:
    BreakingObserver(host::ShowRun& show, const BreakCase& c) : show_(show), case_(c) {}

    void onRetrace(pc::Machine& machine, int64_t frame) override {
        show_.onRetrace(machine, frame);
        if (!raised && !case_.inTheTick && due(frame)) raise(machine);
    }
    void onMarker(pc::Machine& machine, std::string_view name) override {
        show_.onMarker(machine, name);
        if (name == case_.scene && markerFrame < 0) markerFrame = machine.frame();
    }
    void onChipWrite(pc::Machine& machine) {
        if (!raised && case_.inTheTick && !machine.interruptsEnabled() && due(machine.frame()))
            raise(machine);
    }

    bool raised = false;
    pc::Time raisedAt = 0;
    int64_t markerFrame = -1;

  private:
    bool due(int64_t frame) const {
        return markerFrame >= 0 && frame >= markerFrame + case_.framesIn;
    }
    void raise(pc::Machine& machine) {
        raised = true;
        raisedAt = machine.now();
        std::raise(case_.signal);
    }

    host::ShowRun& show_;
    const BreakCase& case_;
};

class UserBreak : public testing::TestWithParam<BreakCase> {
  protected:
    // Files of their own: CTest runs the cases side by side.
    static std::string Base() {
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& ch : name)
            if (ch == '/') ch = '_';
        return testing::TempDir() + "/user_break_" + name;
    }
};

TEST_P(UserBreak, EndsAtOnceSilentWithItsFilesWhole) {
    const BreakCase& c = GetParam();
    std::string base = Base();
    host::Options options;
    options.headless = true;
    options.seed = 1;
    options.frameLog = base + ".log";
    if (c.wav) options.wav = base + ".wav";
    options.vgm = base + ".vgm";

    host::ShowRun show(host::ShowSettingsOf(options));
    host::Session session(options);
    pc::Machine& machine = show.machine();
    host::HeadlessFrontEnd frontEnd(machine);
    session.attach(show, frontEnd);
    ScriptedLines answer({"3"});
    machine.console().setInput(&answer);
    BreakingObserver observer(show, c);
    machine.setObserver(&observer);
    if (c.inTheTick)
        machine.setPortTrace([&](const pc::PortAccess& a) {
            if (a.write && a.port == 0x389) observer.onChipWrite(machine);
        });
    pc::InterruptHandler biosTick = machine.vector(pc::TimerTickVector);
    std::optional<int> code;
    {
        host::BreakSignals signals(machine);
        code = show.run();
    }
    int64_t frames = machine.frame();
    session.finish(machine);

    ASSERT_TRUE(observer.raised) << "the show never reached the break";
    EXPECT_EQ(code, pc::UserBreakExitCode);
    // Taken at the next port access with interrupts enabled, before the
    // next frame: far within the 100 ms a break may take.
    EXPECT_LT(machine.now() - observer.raisedAt, pc::FramePeriod);
    EXPECT_EQ(machine.vector(pc::TimerTickVector), biosTick) << "the song's tick handler stayed";

    std::vector<uint8_t> log = Bytes(options.frameLog);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), '\n');
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), frames) << "one line per shown frame";
    if (c.wav) {
        std::vector<uint8_t> wav = Bytes(options.wav);
        ASSERT_GT(wav.size(), 44u);
        EXPECT_EQ(U32(wav, 4), wav.size() - 8);
        EXPECT_EQ(U32(wav, 40), wav.size() - 44);
    }
    std::vector<uint8_t> vgm = Bytes(options.vgm);
    ASSERT_GT(vgm.size(), 0x40u);
    EXPECT_EQ(U32(vgm, 4), vgm.size() - 4);
    size_t gd3 = 0x14 + U32(vgm, 0x14);
    ASSERT_LT(gd3, vgm.size());
    EXPECT_EQ(vgm[gd3 - 1], 0x66) << "the register stream has its end";
    std::vector<uint8_t> chip = ChipAtTheEnd(vgm);
    for (int channel = 0; channel <= 8; ++channel)
        EXPECT_EQ(chip[size_t(0xB0 + channel)] & 0x20, 0) << "channel " << channel << " keyed on";
    EXPECT_EQ(chip[0xBD] & 0x1F, 0) << "a rhythm voice is on";
}

INSTANTIATE_TEST_SUITE_P(EveryScene, UserBreak, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<BreakCase>& info) {
                             std::string name = info.param.scene;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name + (info.param.inTheTick ? "_in_the_tick" : "");
                         });

} // namespace
