// Palette access, the retrace wait and the Esc poll.
#include "vga/video.h"

void SetColor(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    pc::PortOut(pc::DacWriteIndexPort, index);
    pc::PortOut(pc::DacDataPort, red);
    pc::PortOut(pc::DacDataPort, green);
    pc::PortOut(pc::DacDataPort, blue);
}

void BlackOutColors(uint8_t first, uint8_t last) {
    for (int i = first; i <= last; ++i) SetColor(uint8_t(i), 0, 0, 0);
}

void ReadColor(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
    pc::PortOut(pc::DacReadIndexPort, index);
    red = pc::PortIn(pc::DacDataPort);
    green = pc::PortIn(pc::DacDataPort);
    blue = pc::PortIn(pc::DacDataPort);
}

// Lets a retrace in progress end, then waits for the next one to begin, so
// that every call waits for a fresh retrace start.
void WaitRetrace() {
    while (pc::PortIn(pc::InputStatusPort) & pc::RetraceBit) {
    }
    while (!(pc::PortIn(pc::InputStatusPort) & pc::RetraceBit)) {
    }
}

bool PollEscape() {
    if (!pc::KeyPressed()) return false;
    return pc::ReadKey() == EscKey;
}
