// The pipes to ffmpeg, with stand-ins for ffmpeg run by /bin/sh: every byte
// arrives in order however the stand-in reads, and no wait outlasts a
// stand-in that stalls, never ends, dies or meets a break.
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
#include <vector>

#include "host/ffmpeg_process.h"

namespace {

using namespace std::chrono_literals;

struct PipeCase {
    const char* name;
    const char* script; // $OUT: a file for what it read, $PID: its process id
    size_t bytes;       // written in pieces of 100,000, each changed after its write
    bool breakRequested;
    const char* failure; // part of the message, or nullptr for a run that succeeds
};

const PipeCase Cases[] = {
    {"takes_everything", "cat <&3 > \"$OUT\"", 3000000, false, nullptr},
    {"starts_late", "sleep 0.1; cat <&3 > \"$OUT\"", 3000000, false, nullptr},
    {"stalls", "head -c 100000 <&3 > /dev/null; echo $$ > \"$PID\"; exec sleep 600", 40000000,
     false, "taken nothing"},
    {"never_ends", "cat <&3 > /dev/null; echo $$ > \"$PID\"; exec sleep 600", 1000000, false,
     "not ended"},
    {"dies", "exit 3", 40000000, false, "ffmpeg"},
    {"stalls_at_a_break", "head -c 100000 <&3 > /dev/null; echo $$ > \"$PID\"; exec sleep 600",
     40000000, true, "break"},
};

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
    // A short stall limit: the stand-ins that stall do so at once.
    host::FfmpegProcess process(
        "/bin/sh", {"-c", script}, 1, [&] { return breaking.load(); },
        std::chrono::milliseconds(300));

    std::string expected, piece(100000, '\0');
    auto start = std::chrono::steady_clock::now();
    std::string failure;
    try {
        for (size_t done = 0; done < c.bytes; done += piece.size()) {
            for (size_t i = 0; i < piece.size(); ++i) piece[i] = char((done + i) * 7 / 3);
            if (c.breakRequested && done > 1000000) breaking = true;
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

    if (!c.failure) {
        EXPECT_EQ(failure, "");
        EXPECT_TRUE(Slurp(out) == expected) << "the bytes arrived changed or out of order";
    } else {
        EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
        EXPECT_LT(seconds, 10) << "the wait outlasted its limit";
    }
    std::string pid = Slurp(pidFile);
    if (!pid.empty()) {
        EXPECT_EQ(kill(std::stoi(pid), 0), -1) << "the stand-in still runs";
        EXPECT_EQ(errno, ESRCH);
    }
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(StandIns, FfmpegPipes, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<PipeCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
