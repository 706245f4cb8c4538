// The pipes to ffmpeg, with stand-ins for ffmpeg run by /bin/sh: every byte
// arrives in order however the stand-in reads, and no wait outlasts a
// stand-in that stalls, spins, never ends, dies or meets a break; whatever
// the stand-in started is ended with it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "host/ffmpeg_process.h"

namespace {

using namespace std::chrono_literals;

constexpr long Never = -1, Midway = 1000000;

struct PipeCase {
    const char* name;
    const char* script;     // $OUT: a file for what it read, $PID: process ids to be ended
    size_t bytes;           // written in pieces of 100,000, each changed after its write
    long breakAfter;        // bytes written before the break
    const char* failure;    // part of the message, or nullptr for a run that succeeds
    bool everything = true; // it gets every byte, or whole pieces up to the break's drop
};

const PipeCase Cases[] = {
    {"takes_everything", "cat <&3 > \"$OUT\"", 3000000, Never, nullptr},
    {"starts_late", "sleep 0.1; cat <&3 > \"$OUT\"", 3000000, Never, nullptr},
    {"stalls", "head -c 100000 <&3 > /dev/null; echo $$ > \"$PID\"; exec sleep 600", 40000000,
     Never, "taken nothing"},
    {"never_ends", "cat <&3 > /dev/null; echo $$ > \"$PID\"; exec sleep 600", 1000000, Never,
     "not ended"},
    {"dies", "exit 3", 40000000, Never, "ffmpeg"},
    {"stalls_at_a_break", "head -c 100000 <&3 > /dev/null; echo $$ > \"$PID\"; exec sleep 600",
     40000000, Midway, "when the break asked it to stop"},
    {"spins", "head -c 100000 <&3 > /dev/null; echo $$ > \"$PID\"; while :; do :; done", 40000000,
     Never, "taken nothing"},
    {"only_talks",
     "head -c 100000 <&3 > /dev/null; echo $$ > \"$PID\"; while :; do echo chatter >&2; sleep "
     "0.01; done",
     40000000, Never, "taken nothing"},
    {"spins_at_a_break", "head -c 100000 <&3 > /dev/null; echo $$ > \"$PID\"; while :; do :; done",
     40000000, Midway, "when the break asked it to stop"},
    {"leaves_a_child", "sleep 600 & echo $! > \"$PID\"; cat <&3 > \"$OUT\"", 1000000, Never,
     nullptr},
    // Too slow to take the queue in the time a break leaves: after a moment
    // the queue is dropped and the stand-in asked to stop (SIGINT), which
    // it does as ffmpeg does, with what reached it; one that does not stop
    // is ended.
    {"stops_at_a_break",
     "head -c 300000 <&3 > \"$OUT\"; trap 'exit 255' INT; echo $$ > \"$PID\"; sleep 5 & wait $!",
     20000000, Midway, nullptr, false},
    {"ignores_the_stop",
     "head -c 100000 <&3 > /dev/null; trap '' INT; echo $$ > \"$PID\"; while :; do :; done",
     40000000, Midway, "break"},
};

bool IsZombie(int pid) {
    std::string stat = [&] {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    size_t name = stat.rfind(')');
    return name != std::string::npos && name + 2 < stat.size() && stat[name + 2] == 'Z';
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class FfmpegPipes : public testing::TestWithParam<PipeCase> {};

TEST_P(FfmpegPipes, DeliverEverythingOrEndTheStandIn) {
    const PipeCase& c = GetParam();
    std::filesystem::path dir = std::filesystem::path(testing::TempDir()) /
                                ("frostnight-pipes-" + std::to_string(getpid()) + "-" + c.name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string out = (dir / "out").string(), pidFile = (dir / "pid").string();
    std::string script = "OUT='" + out + "' PID='" + pidFile + "'; " + c.script;
    std::atomic<bool> breaking{false};
    // A short stall limit: the stand-ins that stall do so at once. After a
    // break the time left ends them, long before the usual limit.
    host::FfmpegProcess process(
        "/bin/sh", {"-c", script}, 1, (dir / "scratch-").string(), [&] { return breaking.load(); },
        c.breakAfter != Never ? host::FfmpegProcess::StallLimit : 300ms);

    std::string expected, piece(100000, '\0');
    auto start = std::chrono::steady_clock::now();
    std::string failure;
    try {
        for (size_t done = 0; done < c.bytes; done += piece.size()) {
            for (size_t i = 0; i < piece.size(); ++i) piece[i] = char((done + i) * 7 / 3);
            if (c.breakAfter != Never && long(done) >= c.breakAfter) breaking = true;
            process.write(0, piece.data(), piece.size());
            expected += piece;
            piece.assign(piece.size(), 'x'); // the writer's buffer is its own again
        }
        process.finish();
    } catch (const std::runtime_error& e) {
        failure = e.what();
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::string got = Slurp(out);
    if (!c.failure && c.everything) {
        EXPECT_EQ(failure, "");
        EXPECT_TRUE(got == expected) << "the bytes arrived changed or out of order";
    } else if (!c.failure) {
        EXPECT_EQ(failure, "");
        EXPECT_LT(got.size(), expected.size()) << "nothing was dropped";
        EXPECT_EQ(got.size() % piece.size(), 0u) << "a piece was cut";
        EXPECT_TRUE(got == expected.substr(0, got.size())) << "the bytes arrived changed";
    } else {
        EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
        EXPECT_LT(seconds, c.breakAfter != Never ? 5 : 10) << "the wait outlasted its limit";
    }
    std::ifstream pids(pidFile);
    for (int pid; pids >> pid;) {
        // A process killed but not yet reaped by its new parent is a zombie
        // for a moment.
        for (int i = 0; i < 100 && kill(pid, 0) == 0 && !IsZombie(pid); ++i)
            std::this_thread::sleep_for(10ms);
        EXPECT_TRUE(kill(pid, 0) == -1 || IsZombie(pid)) << "process " << pid << " still runs";
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("scratch-"))
            left.push_back(entry.path().filename());
    EXPECT_TRUE(left.empty()) << "the log was left as " << left.front();
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(StandIns, FfmpegPipes, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<PipeCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
