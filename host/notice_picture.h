// The picture of a notice shown over the show's picture, in the window and
// on the page (the pause, the scroller's wait, the volume, a screenshot's
// file): a line of text in the PC's own 8 x 16 text font, light on a dark
// box that lets the picture show through. It is never part of the show's
// frames, so no recording has it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace host {

// The pause's notice, in the window and on the page.
constexpr const char* PauseNotice = "Paused (P to go on)";

// The box's margin around the text, in font pixels.
constexpr int NoticeMargin = 4;

// The pixels of text as drawn: 0xAARRGGBB, 8 x 16 per character plus the
// margin, row by row.
void DrawNotice(std::string_view text, int& width, int& height, std::vector<uint32_t>& pixels);

// How many times to enlarge a notice over a picture `pictureWidth` pixels
// wide: as large as the text screen's characters would be in it (80
// columns across), and never wider than the picture where it can help it.
int NoticeZoom(int noticeWidth, int pictureWidth);

} // namespace host
