// The VGA adapter: the colour DAC, input status 1 with the vertical
// retrace bit, the CRT controller's registers, and the two video modes the
// demo uses (80 x 25 colour text at B800h, 320 x 200 x 256 at A000h).
#pragma once

#include <array>
#include <cstdint>

#include "clock.h"
#include "ports.h"

namespace pc {

class Vga {
  public:
    static constexpr int GraphicsWidth = 320;
    static constexpr int GraphicsHeight = 200;
    static constexpr int GraphicsBytes = GraphicsWidth * GraphicsHeight;
    static constexpr int TextColumns = 80;
    static constexpr int TextRows = 25;
    // A character and its attribute byte per cell.
    static constexpr int TextBytes = TextColumns * TextRows * 2;
    static constexpr uint32_t TextSegmentBase = 0xB8000;
    static constexpr uint32_t GraphicsSegmentBase = 0xA0000;

    explicit Vga(uint8_t* memory) : memory_(memory) {}

    void setMode(uint8_t mode);
    uint8_t mode() const { return mode_; }
    bool graphics() const { return mode_ == GraphicsMode; }

    static bool handles(uint16_t port);
    uint8_t in(uint16_t port, Time now);
    void out(uint16_t port, uint8_t value);

    // Retrace k (k = 1, 2, ...) begins at k frame periods after power-on and
    // lasts RetraceLength (the vertical blanking); frame k is the picture
    // shown when it begins.
    static bool InRetrace(Time t) { return t >= FramePeriod && t % FramePeriod < RetraceLength; }
    static Time NextRetraceStart(Time t) { return (t / FramePeriod + 1) * FramePeriod; }
    // The next time after t at which the retrace bit changes.
    static Time NextRetraceEdge(Time t);

    const uint8_t* screen() const { return memory_ + GraphicsSegmentBase; }
    uint8_t* textMemory() { return memory_ + TextSegmentBase; }
    const uint8_t* textMemory() const { return memory_ + TextSegmentBase; }
    const std::array<uint8_t, 768>& dac() const { return dac_; }
    uint8_t crtc(uint8_t index) const { return crtc_[index % crtc_.size()]; }
    void setCrtc(uint8_t index, uint8_t value) { crtc_[index % crtc_.size()] = value; }

    // The DAC entry that shows text colour c (0 to 15) in the text modes.
    static uint8_t TextColourEntry(int c);

    // The text cursor, as the BIOS keeps it in CRTC registers 0Eh and 0Fh.
    int cursorOffset() const { return crtc_[0x0E] << 8 | crtc_[0x0F]; }
    void setCursorOffset(int offset);

  private:
    void loadDefaultPalette();

    uint8_t* memory_;
    uint8_t mode_ = TextMode;
    std::array<uint8_t, 768> dac_{};
    uint8_t dacWriteIndex_ = 0, dacWriteComponent_ = 0;
    uint8_t dacReadIndex_ = 0, dacReadComponent_ = 0;
    std::array<uint8_t, 3> dacLatch_{};
    uint8_t crtcIndex_ = 0;
    std::array<uint8_t, 25> crtc_{};
};

} // namespace pc
