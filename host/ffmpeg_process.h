// One run of the ffmpeg command-line program, started from an argument
// vector (never through a shell). Its inputs are pipes that it sees as
// descriptors 3, 4, ... (pipe:3, pipe:4 on its command line); what it says
// goes to a log whose text explains a failure.
//
// ffmpeg reads its inputs at its own pace: at the start one after the other
// (it studies the first before it opens the second), later side by side. A
// writer that blocked on one pipe while ffmpeg waits for another would hang
// both. So a write goes straight into its pipe as ffmpeg takes it, while
// whatever is queued for the other pipes goes on too; when ffmpeg takes
// nothing for a moment (as at the start), the rest of the write is queued,
// and the write returns once at most QueueLimit bytes of its input wait.
// The first frames thus wait in memory while ffmpeg reads the sound that
// came with them, and later frames go to the pipe without a copy.
//
// No wait lasts for ever. ffmpeg is judged by the bytes it moves: one that
// takes nothing from its inputs for the stall limit (or, once they have
// ended, reads and writes nothing) has stalled, however busy its processor
// is. Once the user has asked for a break, ffmpeg has BreakStopLimit to
// take what is queued and end; then what is still queued is dropped and
// ffmpeg is asked to stop (SIGINT, as at its own terminal), which it does
// by ending the file with what it has. An ffmpeg that has not ended
// BreakFinishLimit after the break is ended, so the program ends within a
// second whatever ffmpeg does. An ffmpeg that is ended goes with its whole
// process group: whatever it started ends too.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "error.h"

namespace host {

class FfmpegProcess {
  public:
    using Clock = std::chrono::steady_clock;

    // The path of the ffmpeg program found on PATH, or empty.
    static std::string Find();

    // Starts `program` with `args` (without the program's own name) and
    // `inputs` input pipes. The child has a process group of its own, so a
    // Ctrl+C at the terminal reaches this program only, which then ends the
    // streams itself; it is killed when this program dies. Its log is a
    // file whose name begins with `scratchStem` (beside the output, so that
    // the next run removes what a killed one left), removed at once and
    // kept open. `breakRequested` tells whether the user asked for a break.
    // Throws Error when it cannot start.
    FfmpegProcess(const std::string& program, const std::vector<std::string>& args, int inputs,
                  const std::string& scratchStem, std::function<bool()> breakRequested = {},
                  Clock::duration stallLimit = StallLimit);
    // Stops the child at once if it still runs (a run that failed).
    ~FfmpegProcess();
    FfmpegProcess(const FfmpegProcess&) = delete;
    FfmpegProcess& operator=(const FfmpegProcess&) = delete;

    // Writes to input `input` (0 for descriptor 3). Returns when at most
    // QueueLimit bytes of that input wait in memory, or at once (the data
    // queued) when a break is asked for; throws Error when
    // ffmpeg stopped or stalled, ending it.
    void write(int input, const void* data, size_t size);
    // Writes what is queued, ends every input and waits for ffmpeg to end;
    // throws Error with ffmpeg's own words when it failed. False when a
    // break had it stop before it had taken everything.
    bool finish();

    static constexpr size_t QueueLimit = size_t(32) << 20;
    // How long ffmpeg may move no byte before it counts as stalled.
    static constexpr Clock::duration StallLimit = std::chrono::seconds(30);
    // How long after a break ffmpeg may go on taking what is queued (on an
    // idle machine it takes the rest of an .mp4 and ends well within this;
    // on two loaded cores it is stopped), and when it is ended whatever it
    // does (a stopped ffmpeg ends within about 150 ms).
    static constexpr Clock::duration BreakStopLimit = std::chrono::milliseconds(300);
    static constexpr Clock::duration BreakFinishLimit = std::chrono::milliseconds(700);
    // What ffmpeg exits with when a signal has stopped it.
    static constexpr int StoppedExitCode = 255;

  private:
    // Data waiting for one pipe. The newest piece may be borrowed: the
    // caller's own bytes, written from where they are while write() waits.
    struct Queue {
        std::deque<std::string> pieces;
        const char* borrowed = nullptr;
        size_t borrowedSize = 0;
        size_t sent = 0;      // bytes of the first piece already written
        size_t bytes = 0;     // bytes not yet written
        bool flowing = false; // ffmpeg took from this pipe in the latest wait
    };
    enum class Waiting { Done, Idle, Break };

    int start(const std::string& program, char* const* argv, const std::vector<int>& inputs);
    Waiting pump(int input, size_t limit, Clock::duration patience, bool leaveOnBreak);
    bool send(Queue& queue, int fd);
    void keepBorrowed(Queue& queue);
    void stop();
    bool breaking();
    void checkStall(const std::string& what, bool byOwnBytes);
    long long activity() const;
    void end();
    void endGroup();
    bool exited() const;
    void closeInputs();
    int waitForExit();
    std::string failure(const std::string& what) const;

    pid_t pid_ = -1;
    std::vector<int> pipes_; // our write ends, non-blocking
    std::vector<Queue> queues_;
    int log_ = -1;
    std::function<bool()> breakRequested_;
    Clock::duration stallLimit_;
    // When ffmpeg was last seen moving bytes, and its count of them then.
    Clock::time_point lastActive_ = Clock::now();
    long long activity_ = -2;
    std::optional<Clock::time_point> breakSeen_;
    bool stopped_ = false; // asked to stop after a break
    struct sigaction oldPipe_ {};
};

} // namespace host
