/*
 * Turns the VGA's memory, registers and DAC into a picture. RenderScreen picks the path by mode:
 * graphics bytes are DAC entries already, while text cells first become entries in
 * RenderTextEntries. Both paths take their colours from a table of all 256 entries built once per
 * picture, so a pixel costs one lookup.
 */
#include "display.h"

#include "rom_font.h"

namespace pc {

namespace {

uint32_t DacColour(const Vga& vga, int entry) {
    const uint8_t* rgb = &vga.dac()[size_t(entry) * 3];
    return uint32_t(DacLevelTo8(rgb[0])) << 16 | uint32_t(DacLevelTo8(rgb[1])) << 8 |
           DacLevelTo8(rgb[2]);
}

void RenderGraphics(const Vga& vga, RgbImage& out) {
    out.width = Vga::GraphicsWidth;
    out.height = Vga::GraphicsHeight;
    out.pixels.resize(size_t(Vga::GraphicsWidth) * Vga::GraphicsHeight);
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = DacColour(vga, i);
    const uint8_t* screen = vga.screen();
    for (size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = colours[screen[i]];
}

void RenderText(const Vga& vga, int64_t frame, RgbImage& out) {
    std::vector<uint8_t> entries;
    RenderTextEntries(vga, frame, entries);
    out.width = TextPixelWidth;
    out.height = TextPixelHeight;
    out.pixels.resize(entries.size());
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = DacColour(vga, i);
    for (size_t i = 0; i < entries.size(); ++i) out.pixels[i] = colours[entries[i]];
}

} // namespace

void RenderTextEntries(const Vga& vga, int64_t frame, std::vector<uint8_t>& out) {
    out.resize(size_t(TextPixelWidth) * TextPixelHeight);
    uint8_t entries[16];
    for (int c = 0; c < 16; ++c) entries[c] = Vga::TextColourEntry(c);
    // The register's low five bits hold the height less one: 15 gives 16 lines and 25 rows in the
    // 400 lines, 7 gives 8 lines and 50 rows, showing the upper half of each glyph.
    const int lineHeight = (vga.crtc(MaxScanLineRegister) & 0x1F) + 1;
    const int cursor = vga.cursorOffset();
    const int cursorStart = vga.crtc(0x0A) & 0x1F, cursorEnd = vga.crtc(0x0B) & 0x1F;
    const bool cursorOn = (frame / 16) % 2 == 0; // the hardware blinks it every 16 frames
    const uint8_t* text = vga.textMemory();
    for (int y = 0; y < TextPixelHeight; ++y) {
        int row = y / lineHeight, line = y % lineHeight;
        for (int column = 0; column < Vga::TextColumns; ++column) {
            int cell = row * Vga::TextColumns + column;
            // The mask keeps the read inside 32 KB of text memory, wrapping to its start, however
            // many rows a small line height asks for.
            uint8_t ch = text[(cell * 2) & 0x7FFF], attr = text[(cell * 2 + 1) & 0x7FFF];
            // The font has 16 lines per glyph; in taller rows the lines below them show
            // background.
            uint8_t bits = line < 16 ? assets::TextFont[ch * 16 + line] : 0;
            if (cell == cursor && cursorOn && line >= cursorStart && line <= cursorEnd) bits = 0xFF;
            uint8_t fg = entries[attr & 15], bg = entries[(attr >> 4) & 7];
            uint8_t* px = &out[size_t(y) * TextPixelWidth + size_t(column) * 8];
            for (int b = 0; b < 8; ++b) px[b] = bits & (0x80 >> b) ? fg : bg;
        }
    }
}

void RenderScreen(const Vga& vga, int64_t frame, RgbImage& out) {
    if (vga.graphics())
        RenderGraphics(vga, out);
    else
        RenderText(vga, frame, out);
}

} // namespace pc
