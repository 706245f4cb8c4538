/*
 * Draws a line of text into a 32-bit pixel buffer and picks a whole factor for enlarging it.
 */
#include "notice_picture.h"

#include <algorithm>

#include "rom_font.h"

namespace host {

namespace {

constexpr uint32_t TextColour = 0xFFF0F0FF;
constexpr uint32_t BoxColour = 0xC0101028; // dark blue, three quarters opaque

} // namespace

void DrawNotice(std::string_view text, int& width, int& height, std::vector<uint32_t>& pixels) {
    width = int(text.size()) * 8 + 2 * NoticeMargin;
    height = 16 + 2 * NoticeMargin;
    pixels.assign(size_t(width) * size_t(height), BoxColour);
    for (size_t i = 0; i < text.size(); ++i)
        for (int line = 0; line < 16; ++line) {
            // Each character has 16 bytes, one per row, leftmost pixel in the top bit. The cast
            // keeps characters from 128 up from giving a negative index.
            uint8_t bits = assets::TextFont[uint8_t(text[i]) * 16 + line];
            uint32_t* row =
                &pixels[size_t(NoticeMargin + line) * size_t(width) + NoticeMargin + i * 8];
            for (int b = 0; b < 8; ++b)
                if (bits & (0x80 >> b)) row[b] = TextColour;
        }
}

int NoticeZoom(int noticeWidth, int pictureWidth) {
    // For a picture 1280 wide zoom starts at 2; a notice 700 wide would need 1400, so it drops to
    // 1.
    int zoom = std::max(1, pictureWidth / 640);
    while (zoom > 1 && noticeWidth * zoom > pictureWidth) --zoom;
    return zoom;
}

} // namespace host
