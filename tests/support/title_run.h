// The title sequence run once on an emulated PC, as the program runs it,
// with a picture of the machine taken at each scene marker: what each
// title scene finds when it starts. Scene tests put a snapshot back on a
// fresh machine and run the scene from there.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "music/music.h"
#include "test_machine.h"
#include "vga/video.h"

namespace title_testing {

struct Snapshot {
    int64_t frame = 0;
    std::vector<uint8_t> screen, work;
    std::array<uint8_t, 768> dac{};

    static Snapshot Take(pc::Machine& machine) {
        Snapshot s;
        s.frame = machine.frame();
        s.screen.assign(Screen, Screen + 64000);
        s.work.assign(WorkBuffer, WorkBuffer + 65536);
        s.dac = machine.vga().dac();
        return s;
    }
    // Puts screen, WorkBuffer and palette back (the machine is in mode 13h).
    void restore() const {
        pc::SetVideoMode(0x13);
        std::memcpy(Screen, screen.data(), screen.size());
        std::memcpy(WorkBuffer, work.data(), work.size());
        for (int i = 0; i < 256; ++i)
            SetColor(uint8_t(i), dac[size_t(3 * i)], dac[size_t(3 * i + 1)],
                     dac[size_t(3 * i + 2)]);
    }
};

// What the title sequence did: the snapshot at each marker, and one at the
// end, under "end".
struct TitleRun {
    std::map<std::string, Snapshot> at;
    std::vector<std::pair<std::string, int64_t>> markers;
};

class SnapshotRecorder : public testing_support::Recorder {
  public:
    TitleRun* run = nullptr;
    std::function<void(pc::Machine&, std::string_view)> atMarker;
    void onMarker(pc::Machine& machine, std::string_view name) override {
        Recorder::onMarker(machine, name);
        run->at[std::string(name)] = Snapshot::Take(machine);
        if (atMarker) atMarker(machine, name);
    }
};

// The start of the show without the prompt: detail level given, song A
// playing from the tick, then the title sequence.
inline TitleRun
RunTitleSequence(uint8_t detail,
                 std::function<void(pc::Machine&, std::string_view)> atMarker = nullptr,
                 std::function<void(pc::Machine&, int64_t)> atRetrace = nullptr) {
    pc::Machine machine;
    machine.setRandomSeed(1);
    TitleRun run;
    SnapshotRecorder recorder;
    recorder.run = &run;
    recorder.atMarker = std::move(atMarker);
    recorder.atRetrace = std::move(atRetrace);
    machine.setObserver(&recorder);
    LoadProgram();
    DetailLevel = detail;
    StartSongA();
    pc::SetVideoMode(0x13);
    StageAssets();
    HookSongA();
    TitleSequence();
    run.at["end"] = Snapshot::Take(machine);
    run.markers = recorder.markers;
    machine.setObserver(nullptr);
    pc::SetInterruptVector(pc::TimerTickVector, OldTimerVector);
    return run;
}

} // namespace title_testing
