// The detail-level prompt and the squeeze and unfold of the text screen.
#include "driver/driver.h"
#include "pc/pc.h"
#include "vga/video.h"

uint8_t DetailLevel;

namespace {

constexpr const char* PromptLines[] = {
    "",
    "Select detail level:",
    "1 : 286, 386sx/16",
    "2 : 386sx/20/25",
    "3 : 386/20/25",
    "4 : 386/33/40, 486/25",
    "5 : 486/33/50/66",
};

// Steps the maximum scan line of the text rows one value per frame. The
// whole byte is written, which clears the register's line-compare bit; that
// bit makes no difference in the text modes.
void StepScanLines(int from, int to) {
    pc::PortOut(pc::CrtcIndexPort, pc::MaxScanLineRegister);
    int step = from < to ? 1 : -1;
    for (int v = from;; v += step) {
        WaitRetrace();
        pc::PortOut(pc::CrtcDataPort, uint8_t(v));
        if (v == to) break;
    }
}

} // namespace

void SelectDetailLevel() {
    do {
        for (const char* line : PromptLines) pc::ConsoleWriteLine(line);
        DetailLevel = uint8_t(pc::ConsoleReadInteger());
    } while (DetailLevel == 0 || DetailLevel > 5);
    CollapseTextScreen();
}

void CollapseTextScreen() {
    StepScanLines(15, 1);
}

void ExpandTextScreen() {
    StepScanLines(1, 15);
}
