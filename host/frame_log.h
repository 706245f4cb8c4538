// The per-frame log: one line per presented frame with the frame number,
// the virtual time in microseconds, the mode, the latest scene marker and
// checksums of what the frame shows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

// The lines of the log, one per frame. A mode 13h frame whose screen and
// palette equal those of the frame last given a line keeps its checksums
// without summing them again: comparing takes a fraction of the time, and
// two frames in five repeat the one before.
class FrameLogLines {
  public:
    // The line for one frame, without its line end.
    std::string line(const pc::Machine& machine, int64_t frame, const std::string& marker);

  private:
    // The screen and palette last summed, and their checksums.
    bool summed_ = false;
    std::vector<uint8_t> screen_;
    std::array<uint8_t, 768> dac_{};
    uint32_t screenCrc_ = 0, dacCrc_ = 0;
};

} // namespace host
