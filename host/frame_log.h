// The per-frame log: one line per presented frame with the frame number,
// the virtual time in microseconds, the mode, the latest scene marker and
// checksums of what the frame shows.
#pragma once

#include <cstdint>
#include <string>

#include "output_file.h"
#include "pc/machine.h"

namespace host {

class FrameLog {
  public:
    static constexpr OutputFile::Kind Kind = {"--frame-log", "the frame log", false};

    // Opens the file; throws Error (exit 2) when it cannot be written.
    explicit FrameLog(const std::string& path) : file_(Kind, path) {}

    // Appends a frame's line (given without its line end); false once
    // writing has failed.
    bool write(const std::string& line);
    OutputFile& file() { return file_; }

  private:
    OutputFile file_;
};

// The line for one frame, without its line end.
std::string FrameLogLine(const pc::Machine& machine, int64_t frame, const std::string& marker);

} // namespace host
