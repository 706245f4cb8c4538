// Ten virtual minutes of retrace waits (42,052 frames) on the emulated PC,
// with the timer tick running: prints virtual time over wall time.
#include <chrono>
#include <cstdio>

#include "pc/machine.h"
#include "vga/video.h"

int main() {
    pc::Machine machine;
    auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 42052; ++frame) WaitRetrace();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double virtualSeconds = double(machine.now()) / double(pc::TimeUnitsPerSecond);
    std::printf("retrace waits: %.1f s of virtual time in %.4f s: %.0f times real time\n",
                virtualSeconds, wall, virtualSeconds / wall);
    return 0;
}
