// One run of the ffmpeg command-line program, started from an argument
// vector (never through a shell). Its inputs are pipes that it sees as
// descriptors 3, 4, ... (pipe:3, pipe:4 on its command line); what it says
// goes to a log whose text explains a failure.
//
// ffmpeg reads its inputs at its own pace, one after the other, so a writer
// that blocks on one pipe while ffmpeg waits for another would hang both.
// Every write therefore keeps all the pipes flowing: it queues its data and
// hands out whatever ffmpeg takes on any pipe until its own pipe is drained.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <string>
#include <vector>

namespace host {

class FfmpegProcess {
  public:
    // The path of the ffmpeg program found on PATH, or empty.
    static std::string Find();

    // Starts `program` with `args` (without the program's own name) and
    // `inputs` input pipes. The child has a process group of its own, so a
    // Ctrl+C at the terminal reaches this program only, which then ends the
    // streams itself. Throws std::runtime_error when it cannot start.
    FfmpegProcess(const std::string& program, const std::vector<std::string>& args, int inputs);
    // Stops the child at once if it still runs (a run that failed).
    ~FfmpegProcess();
    FfmpegProcess(const FfmpegProcess&) = delete;
    FfmpegProcess& operator=(const FfmpegProcess&) = delete;

    // Writes to input `input` (0 for descriptor 3). Returns when all of it
    // has gone into its pipe; throws std::runtime_error when ffmpeg stopped.
    void write(int input, const void* data, size_t size);
    // Writes what is queued, ends every input and waits for ffmpeg to end;
    // throws std::runtime_error with ffmpeg's own words when it failed.
    void finish();

  private:
    void pump(int input);
    void closeInputs();
    int wait();
    std::string failure(const std::string& what) const;

    pid_t pid_ = -1;
    std::vector<int> pipes_; // our write ends, non-blocking
    std::vector<std::string> queued_;
    std::vector<size_t> sent_; // bytes of queued_ already written
    int log_ = -1;
    struct sigaction oldPipe_ {};
};

} // namespace host
