// Palette access, the retrace wait and the Esc poll.
#include "vga/video.h"

namespace {

constexpr uint16_t DacReadIndex = 0x3C7;
constexpr uint16_t DacWriteIndex = 0x3C8;
constexpr uint16_t DacData = 0x3C9;
constexpr uint16_t InputStatus = 0x3DA;
constexpr uint8_t RetraceBit = 0x08;

} // namespace

void SetColor(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    pc::PortOut(DacWriteIndex, index);
    pc::PortOut(DacData, red);
    pc::PortOut(DacData, green);
    pc::PortOut(DacData, blue);
}

void BlackOutColors(uint8_t first, uint8_t last) {
    for (int i = first; i <= last; ++i) SetColor(uint8_t(i), 0, 0, 0);
}

void ReadColor(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
    pc::PortOut(DacReadIndex, index);
    red = pc::PortIn(DacData);
    green = pc::PortIn(DacData);
    blue = pc::PortIn(DacData);
}

// Lets a retrace in progress end, then waits for the next one to begin, so
// that every call waits for a fresh retrace start.
void WaitRetrace() {
    while (pc::PortIn(InputStatus) & RetraceBit) {
    }
    while (!(pc::PortIn(InputStatus) & RetraceBit)) {
    }
}

bool PollEscape() {
    if (!pc::KeyPressed()) return false;
    return pc::ReadKey() == EscKey;
}
