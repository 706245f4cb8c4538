// What the monitor shows: the VGA's picture at a retrace, as RGB pixels.
// Mode 13h gives its 320 x 200 pixels through the DAC; the text mode gives
// 640 x 400 pixels of 8 x 16 characters, each character row as many scan
// lines high as CRTC register 9 says, rows past the 25th coming from the
// text memory that follows, and a blinking cursor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vga.h"

namespace pc {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBB, row by row
};

constexpr int TextPixelWidth = 640;
constexpr int TextPixelHeight = 400;

// An 8-bit colour level for a 6-bit DAC level.
inline uint8_t DacLevelTo8(uint8_t v) {
    return uint8_t((v * 255 + 31) / 63);
}

void RenderScreen(const Vga& vga, int64_t frame, RgbImage& out);

// The text screen as DAC entry numbers, one byte per pixel of the
// TextPixelWidth x TextPixelHeight picture: what RenderScreen shows in text
// mode, before the DAC turns entries into colours.
void RenderTextEntries(const Vga& vga, int64_t frame, std::vector<uint8_t>& out);

} // namespace pc
