// The whole show, headless at detail level 5, from the prompt to the exit:
// its wall time over its virtual length, without sound output (as
// `frostnight --headless` runs) and with the WAV path, and the WAV run's
// wall time over that of its register stream rendered alone through the
// same FM core (targets: at least 40 times faster than real time, at most
// 1.15 times the FM core's own time).
//
// Each show runs in a child process of its own: the program runs once per
// process, as it does from DOS, and its globals start from the load image.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "fm_replay.h"
#include "host/session.h"
#include "pc/machine.h"
#include "test_machine.h"

namespace {

class BenchFrontEnd : public host::FrontEnd {
  public:
    void present(pc::Machine&, int64_t) override {}
};

struct ShowResult {
    double seconds = 0;
    pc::Time end = 0;
};

// One show as the headless program runs it, the register stream recorded.
ShowResult RunShow(bool withSound, std::vector<bench::RegisterWrite>& writes) {
    auto start = std::chrono::steady_clock::now();
    pc::Machine machine;
    machine.setRandomSeed(1);
    testing_support::ScriptedLines answer({"5"});
    machine.console().setInput(&answer);
    host::Options options;
    options.headless = true;
    options.seed = 1;
    if (withSound) options.wav = "/tmp/frostnight_show_bench.wav";
    host::Session session(options);
    BenchFrontEnd frontEnd;
    session.attach(machine, frontEnd);
    machine.setObserver(&session);
    machine.opl().setWriteSink([&](pc::Time time, uint8_t reg, uint8_t value) {
        writes.push_back({time, reg, value});
    });
    try {
        DemoMain();
    } catch (const pc::ProgramEnded&) {
    }
    machine.showFinalFrame();
    session.finish(machine);
    ShowResult result{0, machine.now()};
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (withSound) std::remove(options.wav.c_str());
    return result;
}

// Runs the show in a child process; the child sends back its result and,
// when asked, its register stream.
ShowResult RunShowInChild(bool withSound, std::vector<bench::RegisterWrite>* stream) {
    int channel[2];
    if (pipe(channel) != 0) std::perror("pipe");
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::vector<bench::RegisterWrite> writes;
        ShowResult result = RunShow(withSound, writes);
        size_t count = stream ? writes.size() : 0;
        bool sent = write(channel[1], &result, sizeof result) == ssize_t(sizeof result) &&
                    write(channel[1], &count, sizeof count) == ssize_t(sizeof count);
        for (size_t done = 0; sent && done < count * sizeof writes[0];) {
            ssize_t n = write(channel[1], reinterpret_cast<const char*>(writes.data()) + done,
                              count * sizeof writes[0] - done);
            sent = n > 0;
            done += size_t(std::max<ssize_t>(n, 0));
        }
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    ShowResult result;
    size_t count = 0;
    FILE* in = fdopen(channel[0], "rb");
    bool ok = std::fread(&result, sizeof result, 1, in) == 1 &&
              std::fread(&count, sizeof count, 1, in) == 1;
    if (ok && stream) {
        stream->resize(count);
        ok = std::fread(stream->data(), sizeof(bench::RegisterWrite), count, in) == count;
    }
    std::fclose(in);
    int status = 0;
    waitpid(child, &status, 0);
    if (!ok || status != 0) std::fprintf(stderr, "show_bench: a show run failed\n");
    return result;
}

} // namespace

int main() {
    // The best of three of each, taken in turn, so that a busy moment of the
    // machine weighs on no side alone.
    double silent = 1e9, withSound = 1e9, alone = 1e9;
    std::vector<bench::RegisterWrite> writes;
    pc::Time end = 0;
    int64_t checksum = 0;
    for (int round = 0; round < 3; ++round) {
        silent = std::min(silent, RunShowInChild(false, nullptr).seconds);
        ShowResult sound = RunShowInChild(true, round == 0 ? &writes : nullptr);
        withSound = std::min(withSound, sound.seconds);
        end = sound.end;
        checksum = 0;
        alone = std::min(alone, bench::RenderAlone(writes, end, checksum));
    }
    double virtualSeconds = double(pc::ToMicroseconds(end)) / 1e6;
    std::printf("show: %.1f virtual seconds, %zu register writes\n", virtualSeconds, writes.size());
    std::printf("show: headless without sound %.3f s (%.0f x real time)\n", silent,
                virtualSeconds / silent);
    std::printf("show: headless with the WAV path %.3f s (%.1f x real time; target 40)\n",
                withSound, virtualSeconds / withSound);
    std::printf("show: the FM core alone %.3f s (%.1f x real time): ratio %.3f (target 1.15; "
                "checksum %lld)\n",
                alone, virtualSeconds / alone, withSound / alone, (long long)checksum);
    return 0;
}
