#include "vga.h"

#include <cstring>

namespace pc {

namespace {

// The 64 colours of the EGA-compatible text palette: bits 0-2 add two
// thirds of blue, green and red, bits 3-5 one third.
void EgaColour(int i, uint8_t* rgb) {
    rgb[0] = uint8_t(((i >> 2) & 1) * 42 + ((i >> 5) & 1) * 21);
    rgb[1] = uint8_t(((i >> 1) & 1) * 42 + ((i >> 4) & 1) * 21);
    rgb[2] = uint8_t((i & 1) * 42 + ((i >> 3) & 1) * 21);
}

// The sixteen text colours as the attribute controller maps them to DAC
// entries in the colour text modes.
constexpr uint8_t TextColourEntries[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

} // namespace

uint8_t Vga::TextColourEntry(int c) {
    return TextColourEntries[c & 15];
}

bool Vga::handles(uint16_t port) {
    return port == DacReadIndexPort || port == DacWriteIndexPort || port == DacDataPort ||
           port == CrtcIndexPort || port == CrtcDataPort || port == InputStatusPort;
}

Time Vga::NextRetraceEdge(Time t) {
    Time frameStart = t / FramePeriod * FramePeriod;
    if (frameStart >= FramePeriod && t < frameStart + RetraceLength)
        return frameStart + RetraceLength;
    return frameStart + FramePeriod;
}

uint8_t Vga::in(uint16_t port, Time now) {
    switch (port) {
    case InputStatusPort:
        return InRetrace(now) ? RetraceBit | DisplayDisabledBit : 0;
    case DacDataPort: {
        uint8_t value = dac_[size_t(dacReadIndex_) * 3 + dacReadComponent_];
        if (++dacReadComponent_ == 3) {
            dacReadComponent_ = 0;
            ++dacReadIndex_;
        }
        return value;
    }
    case DacWriteIndexPort:
        return dacWriteIndex_;
    case CrtcIndexPort:
        return crtcIndex_;
    case CrtcDataPort:
        return crtc(crtcIndex_);
    default:
        return 0xFF;
    }
}

void Vga::out(uint16_t port, uint8_t value) {
    switch (port) {
    case DacWriteIndexPort:
        dacWriteIndex_ = value;
        dacWriteComponent_ = 0;
        break;
    case DacReadIndexPort:
        dacReadIndex_ = value;
        dacReadComponent_ = 0;
        break;
    case DacDataPort:
        // The DAC takes 6-bit levels and changes an entry once all three
        // components have arrived.
        dacLatch_[dacWriteComponent_] = value & 63;
        if (++dacWriteComponent_ == 3) {
            std::memcpy(&dac_[size_t(dacWriteIndex_) * 3], dacLatch_.data(), 3);
            dacWriteComponent_ = 0;
            ++dacWriteIndex_;
        }
        break;
    case CrtcIndexPort:
        crtcIndex_ = value;
        break;
    case CrtcDataPort:
        setCrtc(crtcIndex_, value);
        break;
    default:
        break;
    }
}

void Vga::setCursorOffset(int offset) {
    crtc_[0x0E] = uint8_t(offset >> 8);
    crtc_[0x0F] = uint8_t(offset);
}

void Vga::setMode(uint8_t mode) {
    mode_ = mode == GraphicsMode ? GraphicsMode : TextMode;
    crtc_.fill(0);
    dacWriteComponent_ = dacReadComponent_ = 0;
    if (graphics()) {
        std::memset(memory_ + GraphicsSegmentBase, 0, 0x10000);
        crtc_[MaxScanLineRegister] = 0x41; // two scan lines per pixel row
    } else {
        uint8_t* text = textMemory();
        for (int i = 0; i < 0x8000; i += 2) {
            text[i] = ' ';
            text[i + 1] = 0x07;
        }
        crtc_[MaxScanLineRegister] = 0x4F; // 16 scan lines per character row
        crtc_[0x0A] = 0x0D;                // cursor: scan lines 13 and 14
        crtc_[0x0B] = 0x0E;
    }
    loadDefaultPalette();
}

void Vga::loadDefaultPalette() {
    dac_.fill(0);
    if (!graphics()) {
        for (int i = 0; i < 64; ++i) EgaColour(i, &dac_[size_t(i) * 3]);
        return;
    }
    // Mode 13h: the sixteen text colours, a grey ramp, then hues at three
    // brightnesses and three saturations.
    for (int i = 0; i < 16; ++i) EgaColour(TextColourEntries[i], &dac_[size_t(i) * 3]);
    for (int i = 0; i < 16; ++i)
        dac_[size_t(16 + i) * 3] = dac_[size_t(16 + i) * 3 + 1] = dac_[size_t(16 + i) * 3 + 2] =
            uint8_t(i * 63 / 15);
    static constexpr uint8_t Brightness[3] = {63, 28, 16};
    for (int block = 0; block < 9; ++block) {
        int top = Brightness[block / 3];
        int low = top * (block % 3) * 2 / 5;
        for (int h = 0; h < 24; ++h) {
            // Hue wheel in 24 steps: each component ramps between low and top.
            auto ramp = [&](int phase) {
                int p = (h + phase) % 24;
                int level = p < 4    ? top
                            : p < 8  ? top - (top - low) * (p - 4) / 4
                            : p < 16 ? low
                            : p < 20 ? low + (top - low) * (p - 16) / 4
                                     : top;
                return uint8_t(level);
            };
            uint8_t* rgb = &dac_[size_t(32 + block * 24 + h) * 3];
            rgb[0] = ramp(4);
            rgb[1] = ramp(20);
            rgb[2] = ramp(12);
        }
    }
}

} // namespace pc
