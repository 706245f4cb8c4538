// Snow over the first title picture: single white pixels that fall and
// sway on a sine curve, drawn before each retrace and erased right after
// it, so the picture underneath is never changed.
#include <cmath>
#include <numbers>

#include "scenes/scenes.h"
#include "vga/video.h"

int16_t SwayTable[360];
uint8_t SnowEscape;

namespace {

constexpr int MaxFlakes = 150;
constexpr uint8_t ParkedRow = ScreenHeight;
constexpr int16_t SnowingFrames = 1000;

struct Flake {
    int16_t x;
    uint8_t y;
    int16_t phase;
    uint8_t under;
};

Flake Flakes[MaxFlakes + 1]; // numbered 1 to count

// trunc(10 sin a) in exact arithmetic, with the entries at 30, 90 and 270
// degrees one step nearer zero (4, 9 and -9): the sway stays within 9
// columns and its curve is not quite symmetric.
// Products that are an integer but for rounding count as that integer, so
// the truncation does not depend on the last bit of sin.
void BuildSwayTable() {
    for (int a = 0; a < 360; ++a) {
        double v = 10 * std::sin(a * std::numbers::pi / 180);
        double whole = std::round(v);
        if (std::fabs(v - whole) < 1e-9) v = whole;
        SwayTable[a] = int16_t(std::trunc(v));
    }
    SwayTable[30] = 4;
    SwayTable[90] = 9;
    SwayTable[270] = -9;
}

// The sway is added to the linear offset, so a flake swaying over a side
// edge shows on the neighbouring row at the other side.
int32_t FlakeOffset(const Flake& f) {
    return int32_t(f.y) * ScreenWidth + f.x + SwayTable[f.phase];
}

bool OnScreen(int32_t o) {
    return o >= 0 && o < ScreenBytes;
}

void MoveFlakes(int count, int d) {
    for (int i = 1; i <= count; ++i) {
        Flake& f = Flakes[i];
        if (i % d == 0 && f.y < ParkedRow) ++f.y;
        f.phase = int16_t(f.phase + i % d);
        if (f.phase >= 360) f.phase = int16_t(f.phase - 360);
    }
}

// All flakes save their pixel before any is drawn, and all are drawn before
// any is erased, so overlapping flakes put the picture back intact.
void ShowFlakesForOneFrame(int count) {
    for (int i = 1; i <= count; ++i) {
        int32_t o = FlakeOffset(Flakes[i]);
        if (OnScreen(o)) Flakes[i].under = Screen[o];
    }
    for (int i = 1; i <= count; ++i) {
        int32_t o = FlakeOffset(Flakes[i]);
        if (OnScreen(o)) Screen[o] = FlakeColour;
    }
    WaitRetrace();
    for (int i = 1; i <= count; ++i) {
        int32_t o = FlakeOffset(Flakes[i]);
        if (OnScreen(o)) Screen[o] = Flakes[i].under;
    }
}

// A flake past its fall limit starts again at the top, or is parked once
// the snowing time is over or Esc was read. The keyboard is looked at only
// here, when some flake passes its limit.
void RespawnFlakes(int count, int16_t frame) {
    for (int i = 1; i <= count; ++i) {
        Flake& f = Flakes[i];
        if (f.y <= 165 + 5 * (i % 5)) continue;
        f.x = int16_t(pc::Random(ScreenWidth));
        if (PollEscape()) SnowEscape = 1;
        f.y = (frame > SnowingFrames || SnowEscape == 1) ? ParkedRow : 0;
    }
}

bool AllParked(int count) {
    for (int i = 1; i <= count; ++i)
        if (Flakes[i].y != ParkedRow) return false;
    return true;
}

} // namespace

void SnowfallScene(uint8_t count) {
    pc::Randomize();
    BuildSwayTable();
    for (int i = 1; i <= count; ++i) {
        Flakes[i].x = int16_t(pc::Random(ScreenWidth));
        Flakes[i].y = uint8_t(pc::Random(180));
        Flakes[i].phase = 0;
    }
    int d = 1;
    int16_t frame = 0;
    do {
        if (++d == 6) d = 1;
        ++frame;
        MoveFlakes(count, d);
        ShowFlakesForOneFrame(count);
        RespawnFlakes(count, frame);
    } while (!AllParked(count));
}
