// The logo rises from behind the mountains of the second title picture:
// on the rows where the mountains are, only the part over the sky is drawn.
#include <cstring>

#include "assets.h"
#include "scenes/scenes.h"
#include "vga/video.h"

SkySpan SkySpans[SkySpanLastRow + 1];

namespace {

constexpr int LogoWidth = assets::LogoWidth;
constexpr int LogoHeight = assets::LogoHeight;
constexpr int StartTop = 120;
constexpr int FinalTop = LogoTopRow;
constexpr int SlowBelowTop = 75; // from here up, two retraces per step

// Per mountain row: the non-zero pixels from the logo's left column on,
// then the sky (colour 0) that follows them, both within the logo's width.
void MeasureSkySpans() {
    for (int r = SkySpanFirstRow; r <= SkySpanLastRow; ++r) {
        const uint8_t* row = Screen + r * ScreenWidth + LogoLeft;
        int lead = 0;
        while (lead < LogoWidth && row[lead] != 0) ++lead;
        int gap = 0;
        while (lead + gap < LogoWidth && row[lead + gap] == 0) ++gap;
        SkySpans[r] = {uint16_t(lead), uint16_t(gap)};
    }
}

// The logo's bottom row is all 0, so moving up one row a step leaves plain
// sky behind without any erasing.
void DrawLogo(int top) {
    for (int y = 0; y < LogoHeight; ++y) {
        int r = top + y;
        const uint8_t* logoRow = LogoImage + y * LogoWidth;
        uint8_t* screenRow = Screen + r * ScreenWidth + LogoLeft;
        if (r < SkySpanFirstRow) {
            std::memcpy(screenRow, logoRow, LogoWidth);
        } else if (r <= SkySpanLastRow) {
            const SkySpan& span = SkySpans[r];
            std::memcpy(screenRow + span.lead, logoRow + span.lead, span.gap);
        }
    }
}

} // namespace

void LogoRiseScene() {
    MeasureSkySpans();
    for (int t = StartTop; t >= FinalTop; --t) {
        DrawLogo(t);
        if (t < SlowBelowTop) WaitRetrace();
        WaitRetrace();
        if (PollEscape()) {
            std::memcpy(Screen, ScreenCopy, ScreenCopySize);
            DrawLogo(FinalTop);
            return;
        }
    }
}
