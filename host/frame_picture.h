// A frame as its PNG holds it: 8-bit palette indices, the palette the DAC
// (as 8-bit levels), the 320 x 200 screen bytes in mode 13h and the DAC
// entries of the 640 x 400 text screen as shown in text mode.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/machine.h"

namespace host {

struct FramePicture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::array<uint8_t, 256 * 3> palette{}; // 8-bit levels
    bool operator==(const FramePicture&) const = default;
};

// Both screens are shown 4:3, so a pixel is 5 wide to 6 high: a PNG's pHYs
// chunk says 6 pixels per unit across, 5 down.
constexpr uint32_t PixelsPerUnitAcross = 6, PixelsPerUnitDown = 5;

// The frame that the retrace `frame` shows, as its PNG holds it, into
// `picture` (whose buffer is used again).
void TakeFramePicture(const pc::Machine& machine, int64_t frame, FramePicture& picture);

// Whether `picture` is what the retrace `frame` shows. In mode 13h the
// screen and the DAC are compared where they are, without a copy.
bool ShowsPicture(const pc::Machine& machine, int64_t frame, const FramePicture& picture);

inline FramePicture TakeFramePicture(const pc::Machine& machine, int64_t frame) {
    FramePicture picture;
    TakeFramePicture(machine, frame, picture);
    return picture;
}

} // namespace host
