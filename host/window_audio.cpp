#include "window_audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace host {

namespace {

// Room for a second of sound: far more than the pacing ever lets wait.
constexpr size_t RingSamples = 48000;

void WarnSilent(const std::string& why) {
    std::fprintf(stderr, "frostnight: no sound device (%s); playing without sound\n", why.c_str());
}

// Sound libraries under SDL (ALSA's above all) print lines of their own
// while they look for a device. Standard error is closed to them for that
// moment, so that a machine without sound gets the one warning line below.
class StderrHushed {
  public:
    StderrHushed() : saved_(dup(STDERR_FILENO)) {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~StderrHushed() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    StderrHushed(const StderrHushed&) = delete;
    StderrHushed& operator=(const StderrHushed&) = delete;

  private:
    int saved_;
};

} // namespace

WindowAudio::WindowAudio() : ring_(RingSamples) {
    std::string why = openDevice();
    if (!why.empty()) {
        WarnSilent(why);
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

// Opens SDL's sound device with the sound libraries' own messages hushed;
// says why when there is none.
std::string WindowAudio::openDevice() {
    StderrHushed hushed;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    if (std::strcmp(SDL_GetCurrentAudioDriver(), "dummy") == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return "SDL's dummy driver";
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = DeviceSamples;
    want.callback = Fill;
    want.userdata = this;
    // SDL converts to whatever the device takes; the sound stays 48 kHz mono here.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return why;
    }
    return {};
}

WindowAudio::~WindowAudio() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The device's thread takes the oldest samples; a short queue is made up
// with silence.
void WindowAudio::Fill(void* self, Uint8* stream, int bytes) {
    WindowAudio& audio = *static_cast<WindowAudio*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    size_t wanted = size_t(bytes) / 2;
    size_t taken = std::min(wanted, audio.size_);
    for (size_t i = 0; i < taken; ++i) out[i] = audio.ring_[(audio.head_ + i) % RingSamples];
    std::fill(out + taken, out + wanted, int16_t(0));
    audio.head_ = (audio.head_ + taken) % RingSamples;
    audio.size_ -= taken;
    audio.counts_.played += int64_t(taken);
    if (audio.started_ && taken < wanted) ++audio.counts_.underruns;
    audio.counts_.lastCallback = SDL_GetPerformanceCounter();
}

void WindowAudio::push(const int16_t* samples, size_t count) {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    // A queue that is somehow full drops its oldest sound rather than block.
    for (size_t i = 0; i < count; ++i) {
        if (size_ == RingSamples) {
            head_ = (head_ + 1) % RingSamples;
            --size_;
        }
        ring_[(head_ + size_++) % RingSamples] = samples[i];
    }
    started_ = started_ || count > 0;
    SDL_UnlockAudioDevice(device_);
}

void WindowAudio::pause(bool paused) {
    if (device_ == 0) return;
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    SDL_LockAudioDevice(device_);
    counts_.lastCallback = SDL_GetPerformanceCounter();
    SDL_UnlockAudioDevice(device_);
}

WindowAudio::Counts WindowAudio::counts() {
    SDL_LockAudioDevice(device_);
    Counts counts = counts_;
    SDL_UnlockAudioDevice(device_);
    return counts;
}

} // namespace host
