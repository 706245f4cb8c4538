// PNG pictures of chosen frames: 8-bit indexed PNGs whose palette is the
// DAC, whose pixels are the 320 x 200 screen bytes in mode 13h and the DAC
// entries of the 640 x 400 text screen as shown in text mode, and whose
// pHYs chunk gives the pixels' 5:6 shape (both are shown 4:3).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "error.h"
#include "pc/machine.h"

namespace host {

// The frames to write: numbers and ranges a-b, comma-separated, or all.
class FrameSelection {
  public:
    // Throws Error for a malformed list.
    explicit FrameSelection(std::string_view list);
    bool contains(int64_t frame) const;

  private:
    bool all_ = false;
    std::vector<std::pair<int64_t, int64_t>> ranges_;
};

// Writes the frame as PNG to path; throws Error on failure.
void WriteFramePng(const std::string& path, const pc::Machine& machine, int64_t frame);

// DIR/frame-NNNNNN.png
std::string FramePngPath(const std::string& dir, int64_t frame);

} // namespace host
