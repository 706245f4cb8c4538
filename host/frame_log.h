// The per-frame log: one line per presented frame with the frame number,
// the virtual time in microseconds, the mode, the latest scene marker and
// checksums of what the frame shows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "error.h"
#include "pc/machine.h"

namespace host {

class FrameLog {
  public:
    // Opens the file; throws Error when it cannot be written.
    explicit FrameLog(const std::string& path);
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    void write(const pc::Machine& machine, int64_t frame, const std::string& marker);
    // Flushes and closes; throws when the data did not all reach the file.
    void close();

  private:
    std::string path_;
    FILE* file_;
};

// The line for one frame, without its line end.
std::string FrameLogLine(const pc::Machine& machine, int64_t frame, const std::string& marker);

} // namespace host
