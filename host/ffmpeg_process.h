// One run of the ffmpeg command-line program, started from an argument
// vector (never through a shell). Its inputs are pipes that it sees as
// descriptors 3, 4, ... (pipe:3, pipe:4 on its command line); what it says
// goes to a log whose text explains a failure.
//
// ffmpeg reads its inputs at its own pace: at the start one after the other
// (it studies the first before it opens the second), later side by side. A
// writer that blocked on one pipe while ffmpeg waits for another would hang
// both. So a write only queues its data, and returns once what is queued
// for its input is below a limit; while it waits it hands out whatever
// ffmpeg takes on any pipe. The first frames thus wait in memory while
// ffmpeg reads the sound that came with them.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <deque>
#include <string>
#include <vector>

#include "error.h"

namespace host {

class FfmpegProcess {
  public:
    // The path of the ffmpeg program found on PATH, or empty.
    static std::string Find();

    // Starts `program` with `args` (without the program's own name) and
    // `inputs` input pipes. The child has a process group of its own, so a
    // Ctrl+C at the terminal reaches this program only, which then ends the
    // streams itself. Throws Error when it cannot start.
    FfmpegProcess(const std::string& program, const std::vector<std::string>& args, int inputs);
    // Stops the child at once if it still runs (a run that failed).
    ~FfmpegProcess();
    FfmpegProcess(const FfmpegProcess&) = delete;
    FfmpegProcess& operator=(const FfmpegProcess&) = delete;

    // Writes to input `input` (0 for descriptor 3). Returns when at most
    // QueueLimit bytes of that input wait in memory; throws
    // Error when ffmpeg stopped.
    void write(int input, const void* data, size_t size);
    // Writes what is queued, ends every input and waits for ffmpeg to end;
    // throws Error with ffmpeg's own words when it failed.
    void finish();

    static constexpr size_t QueueLimit = size_t(32) << 20;

  private:
    // Data waiting for one pipe, in the pieces it was written in.
    struct Queue {
        std::deque<std::string> pieces;
        size_t sent = 0;  // bytes of the first piece already written
        size_t bytes = 0; // bytes not yet written
    };

    void pump(int input, size_t limit);
    bool send(Queue& queue, int fd);
    void closeInputs();
    int wait();
    std::string failure(const std::string& what) const;

    pid_t pid_ = -1;
    std::vector<int> pipes_; // our write ends, non-blocking
    std::vector<Queue> queues_;
    int log_ = -1;
    struct sigaction oldPipe_ {};
};

} // namespace host
