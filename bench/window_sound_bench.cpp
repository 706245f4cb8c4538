// The window's sound against its picture: song A from the tick for a minute
// of real time in the window, on SDL's disk audio driver (a device that takes
// its buffers at its own pace, as a sound card does) unless another driver
// is chosen. Prints how late each frame's sound was heard (the spread is the
// drift) and how often the device found the queue short. Needs a display.
#include <cstdio>
#include <cstdlib>

#include "driver/driver.h"
#include "host/session.h"
#include "host/window.h"
#include "vga/video.h"

int main() {
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    host::ShowRun show({});
    host::Options options;
    host::Session session(options);
    pc::Machine& machine = show.machine();
    std::unique_ptr<host::WindowFrontEnd> window;
    try {
        window = std::make_unique<host::WindowFrontEnd>(machine);
    } catch (const host::Error& e) {
        std::printf("window sound: skipped (%s)\n", e.what());
        return 0;
    }
    session.attach(show, *window);
    StartSongA();
    HookSongA();
    constexpr int Frames = 60 * 70;
    for (int frame = 0; frame < Frames; ++frame) WaitRetrace();
    StopMusic();
    session.finish(machine);
    const auto& sync = window->soundSync();
    auto counts = window->soundCounts();
    std::printf("window sound: %lld frames; each frame's sound heard %.1f to %.1f ms after it "
                "(drift %.1f ms); %lld underruns; %.1f s played\n",
                (long long)sync.frames, sync.minDelay * 1000, sync.maxDelay * 1000,
                (sync.maxDelay - sync.minDelay) * 1000, (long long)counts.underruns,
                double(counts.played) / host::SoundPath::OutputRate);
    return 0;
}
