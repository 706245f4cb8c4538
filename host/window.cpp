#include "window.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace host {

namespace {

constexpr int DefaultWidth = 960, DefaultHeight = 720;

// The largest 4:3 rectangle that fits the output, centred.
SDL_Rect PictureRect(int outputW, int outputH) {
    int w = outputW, h = outputW * 3 / 4;
    if (h > outputH) {
        h = outputH;
        w = outputH * 4 / 3;
    }
    return {(outputW - w) / 2, (outputH - h) / 2, w, h};
}

} // namespace

WindowFrontEnd::WindowFrontEnd(pc::Machine& machine) : input_(machine) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw StartError{std::string("no display for the window (") + SDL_GetError() +
                         "); use --headless to run without one"};
    // Without X or Wayland SDL falls back to a driver that shows nothing,
    // and the prompt would wait for keys that never come; only a driver
    // asked for by name (SDL_VIDEODRIVER) may be one of those.
    std::string driver = SDL_GetCurrentVideoDriver();
    if (!SDL_getenv("SDL_VIDEODRIVER") && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw StartError{"no display for the window (neither X nor Wayland is reachable); use "
                         "--headless to run without one"};
    }
    window_ = SDL_CreateWindow("Frostnight", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               DefaultWidth, DefaultHeight, SDL_WINDOW_RESIZABLE);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        std::string why = SDL_GetError();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw StartError{"the window cannot be opened (" + why + "); use --headless"};
    }
    SDL_StartTextInput();
    machine.console().setInput(&input_);
    audio_ = std::make_unique<WindowAudio>();
    startCounter_ = SDL_GetPerformanceCounter();
}

WindowFrontEnd::~WindowFrontEnd() {
    if (scaled_) SDL_DestroyTexture(scaled_);
    if (source_) SDL_DestroyTexture(source_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowFrontEnd::present(pc::Machine& machine, int64_t frame) {
    handleEvents(machine);
    pc::RenderScreen(machine.vga(), frame, image_);
    draw();
    if (audio_->playing())
        paceBySound(machine);
    else
        pace(machine);
}

// How long until this frame's sound is heard: the device is playing the
// buffer it took at its last call, which began DeviceSamples before all the
// samples it has taken. The frame's sound is the resampled output at the
// frame's virtual time, wherever it is on its way (in the resampler, in the
// queue or in the device).
double WindowFrontEnd::soundDelay(const pc::Machine& machine) {
    WindowAudio::Counts counts = audio_->counts();
    double frequency = double(SDL_GetPerformanceFrequency());
    double sinceCall = double(SDL_GetPerformanceCounter() - counts.lastCallback) / frequency;
    double heard =
        double(counts.played - WindowAudio::DeviceSamples) / SoundPath::OutputRate + sinceCall;
    double frameSound =
        double(pc::CyclesAt(machine.now(), SoundPath::OutputRate)) / SoundPath::OutputRate;
    return frameSound - heard;
}

// The device's clock paces the show: each frame waits until its sound is
// due within TargetDelay, so picture and sound keep one distance however
// long the run. Until the sound has begun it is the wall clock's turn.
void WindowFrontEnd::paceBySound(const pc::Machine& machine) {
    double delay = soundDelay(machine);
    while (delay > TargetDelay) {
        soundSettled_ = true;
        SDL_Delay(1);
        delay = soundDelay(machine);
    }
    if (!soundSettled_) return;
    sync_.minDelay = std::min(sync_.minDelay, delay);
    sync_.maxDelay = std::max(sync_.maxDelay, delay);
    ++sync_.frames;
}

void WindowFrontEnd::finish(pc::Machine&) {
    if (!audio_->playing()) return;
    int64_t underruns = audio_->counts().underruns;
    if (underruns > 0)
        std::fprintf(stderr, "frostnight: the sound ran short %lld times\n", (long long)underruns);
}

// Waits until the wall clock has caught up with virtual time, so the show
// runs at its own speed.
void WindowFrontEnd::pace(const pc::Machine& machine) {
    double frequency = double(SDL_GetPerformanceFrequency());
    double due = double(pc::ToMicroseconds(machine.now() - startTime_)) / 1e6;
    double elapsed = double(SDL_GetPerformanceCounter() - startCounter_) / frequency;
    if (elapsed > due + 0.25) {
        // Far behind (the machine was suspended, say): start counting anew
        // rather than racing to catch up.
        startCounter_ = SDL_GetPerformanceCounter();
        startTime_ = machine.now();
        return;
    }
    while (due > elapsed) {
        SDL_Delay(Uint32(std::max(1.0, (due - elapsed) * 1000.0 - 1.0)));
        elapsed = double(SDL_GetPerformanceCounter() - startCounter_) / frequency;
    }
}

void WindowFrontEnd::draw() {
    if (image_.width != sourceW_ || image_.height != sourceH_) {
        if (source_) SDL_DestroyTexture(source_);
        source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                    image_.width, image_.height);
        SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
        sourceW_ = image_.width;
        sourceH_ = image_.height;
        scaledW_ = 0;
    }
    SDL_UpdateTexture(source_, nullptr, image_.pixels.data(), image_.width * 4);

    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    SDL_Rect dest = PictureRect(outputW, outputH);
    int w = sourceW_ * std::max(1, dest.w / sourceW_),
        h = sourceH_ * std::max(1, dest.h / sourceH_);
    if (w != scaledW_ || h != scaledH_) {
        if (scaled_) SDL_DestroyTexture(scaled_);
        scaled_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
        SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
        scaledW_ = w;
        scaledH_ = h;
    }
    SDL_SetRenderTarget(renderer_, scaled_);
    SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, scaled_, nullptr, &dest);
    SDL_RenderPresent(renderer_);
}

void WindowFrontEnd::toggleFullscreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void WindowFrontEnd::handleKey(pc::Machine& machine, const SDL_KeyboardEvent& key) {
    SDL_Keycode code = key.keysym.sym;
    bool alt = key.keysym.mod & KMOD_ALT;
    if (code == SDLK_F11 || (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER))) {
        toggleFullscreen();
        return;
    }
    if (code == SDLK_c && (key.keysym.mod & KMOD_CTRL)) {
        machine.requestBreak();
        return;
    }
    switch (code) {
    case SDLK_ESCAPE:
        machine.keyboard().push(27);
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        machine.keyboard().push(13);
        break;
    case SDLK_BACKSPACE:
        machine.keyboard().push(8);
        break;
    default:
        break;
    }
}

void WindowFrontEnd::handleEvents(pc::Machine& machine) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            machine.requestBreak();
            break;
        case SDL_KEYDOWN:
            handleKey(machine, event.key);
            break;
        case SDL_TEXTINPUT:
            for (const char* c = event.text.text; *c; ++c)
                if (*c >= 32 && *c < 127) machine.keyboard().push(uint8_t(*c));
            break;
        default:
            break;
        }
    }
}

} // namespace host
