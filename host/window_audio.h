// The window's sound: an SDL audio device at 48 kHz, mono, playing from a
// queue that the emulation fills. The front end paces the show by how full
// the device has played, so the device's own clock sets the speed and the
// sound stays in step with the picture however long the run.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace host {

class WindowAudio {
  public:
    // The device's buffer: 480 samples, 10 ms.
    static constexpr int DeviceSamples = 480;

    // Opens the default device; without one (or with SDL's dummy driver)
    // says so in one line on standard error and stays silent.
    WindowAudio();
    ~WindowAudio();
    WindowAudio(const WindowAudio&) = delete;
    WindowAudio& operator=(const WindowAudio&) = delete;

    bool playing() const { return device_ != 0; }
    void push(const int16_t* samples, size_t count);
    // Stops and resumes the device where it is, queue and all. On resuming
    // the device's clock counts from now, as if no time had passed.
    void pause(bool paused);
    // What the device has taken: samples of sound, and the times it found
    // the queue short once the sound had begun.
    struct Counts {
        int64_t played = 0;
        int64_t underruns = 0;
        uint64_t lastCallback = 0; // performance counter at the last take
    };
    Counts counts();

  private:
    std::string openDevice();
    static void Fill(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    std::vector<int16_t> ring_;
    size_t head_ = 0, size_ = 0; // the oldest queued sample, and how many
    bool started_ = false;       // the first sound has arrived
    Counts counts_;
};

} // namespace host
