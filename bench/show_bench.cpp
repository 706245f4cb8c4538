// The whole show, headless at detail level 5, from the prompt to the exit:
// its wall time over its virtual length, without sound output (as
// `frostnight --headless` runs) and with the WAV path, and the WAV run's
// wall time over that of its register stream rendered alone through the
// same FM core (targets: at least 40 times faster than real time, at most
// 1.02 times the FM core's own time, the sound being made on threads of
// its own beside the run). Every run is a process of its own, the WAV run
// and the core alone paired and both pinned to the same two processors
// (see paired.h).
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fm_replay.h"
#include "host/session.h"
#include "paired.h"
#include "pc/machine.h"

namespace {

class BenchFrontEnd : public host::FrontEnd {
  public:
    void present(pc::Machine&, int64_t) override {}
};

// One show as the headless program runs it; `writes`, when given, gets the
// register stream (in place of the session's outputs, so a run that records
// it has no sound). Returns the virtual time at its end.
pc::Time RunShow(bool withSound, std::vector<bench::RegisterWrite>* writes) {
    host::Options options;
    options.headless = true;
    options.seed = 1;
    options.detail = 5;
    if (withSound) options.wav = "/tmp/frostnight_show_bench_" + std::to_string(getpid()) + ".wav";
    host::ShowRun show(host::ShowSettingsOf(options));
    host::Session session(options);
    BenchFrontEnd frontEnd;
    session.attach(show, frontEnd);
    pc::Machine& machine = show.machine();
    if (writes)
        machine.opl().setWriteSink([&](pc::Time time, uint8_t reg, uint8_t value) {
            writes->push_back({time, reg, value});
        });
    show.run();
    session.finish(machine);
    if (withSound) std::remove(options.wav.c_str());
    return machine.now();
}

// The show in a child process, timed whole; `pinned`: on BenchCores().
double ShowInChild(bool withSound, bool pinned) {
    return bench::TimeInChild([&](int) {
        if (pinned && !bench::PinToBenchCores()) _exit(1);
        RunShow(withSound, nullptr);
    });
}

} // namespace

int main() {
    constexpr int Rounds = 5;
    std::vector<bench::RegisterWrite> writes;
    pc::Time end = 0;
    bench::RecordInChild([](auto* stream) { return RunShow(false, stream); }, writes, end);
    double virtualSeconds = double(pc::ToMicroseconds(end)) / 1e6;
    std::vector<double> silentRuns;
    for (int i = 0; i < Rounds; ++i) silentRuns.push_back(ShowInChild(false, false));
    bench::Spread silent = bench::SpreadOf(silentRuns);
    bench::Pairs sound = bench::RunPairs(
        Rounds, [] { return ShowInChild(true, true); },
        [&] { return bench::CoreAloneInChild(writes, end, true); });
    bench::Spread withSound = bench::SpreadOf(sound.a), alone = bench::SpreadOf(sound.b),
                  ratio = bench::SpreadOf(sound.ratios);
    std::printf("show: %.1f virtual seconds, %zu register writes; %d runs of each, whole "
                "processes\n",
                virtualSeconds, writes.size(), Rounds);
    std::printf("show: headless without sound %.3f s (%.0f x real time; range %.3f to %.3f s)\n",
                silent.median, virtualSeconds / silent.median, silent.low, silent.high);
    std::printf("show: headless with the WAV path %.3f s (%.1f x real time; target 40)\n",
                withSound.median, virtualSeconds / withSound.median);
    std::printf("show: the WAV run against the FM core alone (%.3f s), paired, both on "
                "processors %s: ratio %.3f (range %.3f to %.3f; target 1.02; load %.1f)\n",
                alone.median, bench::BenchCores().c_str(), ratio.median, ratio.low, ratio.high,
                bench::LoadAverage());
    return 0;
}
