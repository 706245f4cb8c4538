#include "window.h"

#include <SDL_opengl.h>
#include <SDL_syswm.h>
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>

#include "driver/scene_list.h"
#include "error.h"
#include "icon.h"
#include "notice_picture.h"
#include "picture_scale.h"
#include "png_frames.h"

namespace host {

namespace {

// Xlib ends the program at once (exit(1)) when its connection to the X
// server breaks, which would leave every output unfinished. Instead the loss
// is noted, Xlib leaves the dead display alone from then on, and the next
// frame ends the run as any failure does.
std::atomic<bool> displayLost{false};

void OnDisplayLost(Display*, void*) {
    displayLost = true;
}

// Xlib's own handler for a broken connection ends the program itself.
int OnConnectionBroken(Display*) {
    return 0;
}

void WatchDisplay(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XSetIOErrorHandler(OnConnectionBroken);
        XSetIOErrorExitHandler(info.info.x11.display, OnDisplayLost, nullptr);
    }
}

// The window is scale times this, 4:3 like both screens as shown.
constexpr int UnitWidth = pc::Vga::GraphicsWidth, UnitHeight = UnitWidth * 3 / 4;
// Assumed when the display does not tell its refresh rate.
constexpr int UsualRefreshRate = 60;
const std::string Title = "Frostnight";
// How long a notice stays on the picture, and how long the pointer may rest
// over the window before it hides.
constexpr double NoticeSeconds = 1.5;
// Long enough to read how to leave full screen again.
constexpr double FullscreenNoticeSeconds = 3;
const std::string FullscreenNotice = "Full screen (F11 or Alt+Enter leaves it)";
constexpr double PointerRestSeconds = 1.0;
constexpr int VolumeStep = 10; // percent

// What goes between the demo's name and the scene's: an em dash where the
// locale's characters are UTF-8. SDL hands the title to X in the locale's
// encoding, so the locale's character set is taken from the environment.
std::string TitleDash() {
    std::setlocale(LC_CTYPE, "");
    return std::string(nl_langinfo(CODESET)) == "UTF-8" ? " \xE2\x80\x94 " : " - ";
}

// The display's refresh period in seconds.
double RefreshPeriod(SDL_Window* window) {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window);
    int rate =
        display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    return 1.0 / (rate > 0 ? rate : UsualRefreshRate);
}

// The largest 4:3 rectangle that fits the output, centred.
SDL_Rect PictureRect(int outputW, int outputH) {
    int w = outputW, h = outputW * 3 / 4;
    if (h > outputH) {
        h = outputH;
        w = outputH * 4 / 3;
    }
    return {(outputW - w) / 2, (outputH - h) / 2, w, h};
}

// The window's scale: the one asked for, or the largest whole number for
// which the window fits the desktop; one asked for that does not fit is
// made smaller, with a note.
int WindowScale(int asked) {
    SDL_Rect desktop{};
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) return asked > 0 ? asked : 3;
    int fits = std::max(1, std::min(desktop.w / UnitWidth, desktop.h / UnitHeight));
    if (asked == 0) return fits;
    if (asked <= fits) return asked;
    std::fprintf(stderr,
                 "frostnight: --scale %d does not fit the desktop (%d x %d); the window is "
                 "scale %d\n",
                 asked, desktop.w, desktop.h, fits);
    return fits;
}

// A folder as a notice names it: the home folder as ~.
std::string NoticeFolder(const std::string& folder) {
    const char* home = std::getenv("HOME");
    std::string h = home ? home : "";
    if (!h.empty() && (folder == h || folder.rfind(h + "/", 0) == 0))
        return "~" + folder.substr(h.size());
    return folder;
}

// The program's icon, drawn at 64 x 64 pixels.
void SetIcon(SDL_Window* window) {
    constexpr int Size = 64;
    std::vector<uint32_t> pixels = DrawIcon(Size);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), Size, Size, 32, Size * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Whether the renderer is OpenGL drawn by a software rasterizer (Mesa's
// llvmpipe or softpipe, as on a virtual X display). The renderer's context
// is the current one just after it is made.
bool DrawnBySoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    std::string name = info.name;
    if (name != "opengl" && name != "opengles2") return false;
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* text = getString ? getString(GL_RENDERER) : nullptr;
    if (!text) return false;
    std::string drawnBy = reinterpret_cast<const char*>(text);
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer"})
        if (drawnBy.find(software) != std::string::npos) return true;
    return false;
}

// The window's renderer: SDL's choice (OpenGL on a graphics processor,
// presenting at the display's refresh), or one named in SDL_RENDER_DRIVER.
// OpenGL on a software rasterizer gives way to SDL's own software renderer:
// the picture is made at the size it is shown, and such a rasterizer would
// copy it twice more (texture, then window) at several times the cost of
// the software renderer's one copy to the X server.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer || SDL_getenv("SDL_RENDER_DRIVER") || !DrawnBySoftwareGl(renderer))
        return renderer;
    SDL_DestroyRenderer(renderer);
    // The software renderer's picture goes to the X server as it is, not
    // through an OpenGL texture of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

} // namespace

WindowFrontEnd::WindowFrontEnd(pc::Machine& machine, const WindowSettings& settings)
    : typedInput_(machine), givenInput_(machine) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw Error{UsageExitCode, std::string("no display for the window (") + SDL_GetError() +
                                       "); use --headless to run without one"};
    // Without X or Wayland SDL falls back to a driver that shows nothing,
    // and the prompt would wait for keys that never come; only a driver
    // asked for by name (SDL_VIDEODRIVER, not empty) may be one of those.
    std::string driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!(asked && *asked) && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Error{UsageExitCode,
                    "no display for the window (neither X nor Wayland is reachable); use "
                    "--headless to run without one"};
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    int scale = WindowScale(settings.scale);
    window_ = SDL_CreateWindow(Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               scale * UnitWidth, scale * UnitHeight, flags);
    if (window_) renderer_ = CreateRenderer(window_);
    if (!renderer_) {
        std::string why = SDL_GetError();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Error{UsageExitCode, "the window cannot be opened (" + why + "); use --headless"};
    }
    SetIcon(window_);
    SDL_StartTextInput();
    WatchDisplay(window_);
    // The prompt is answered by typing into the window, or from standard
    // input when a pipe or file is given (for scripted, comparable runs).
    if (StandardInputIsGiven())
        machine.console().setInput(&givenInput_);
    else
        machine.console().setInput(&typedInput_);
    if (settings.sound) audio_ = std::make_unique<WindowAudio>();
    refreshPeriod_ = RefreshPeriod(window_);
    titleDash_ = TitleDash();
    launched_ = isatty(STDERR_FILENO) != 1;
    if (settings.fullscreen) notice_.show(FullscreenNotice, FullscreenNoticeSeconds);
    integerScale_ = settings.integerScale;
    startCounter_ = SDL_GetPerformanceCounter();
    lastMotion_ = startCounter_;
}

WindowFrontEnd::~WindowFrontEnd() {
    // Without its X server, tearing the window down would wait for a reply
    // for ever; the program is ending, and the system takes all back.
    if (displayLost) return;
    if (picture_) SDL_DestroyTexture(picture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowFrontEnd::present(pc::Machine& machine, int64_t frame) {
    frame_ = frame;
    if (displayLost)
        throw Error(OutputExitCode, "the window's display went away (X connection lost)");
    handleEvents(machine);
    // A break ends the program at the machine's next step: nothing more is
    // shown or waited for.
    if (machine.breakRequested()) return;
    hideIdlePointer();
    waitWhilePaused(machine);
    if (playsSound())
        paceBySound(machine);
    else
        pace(machine);
    if (!presentNow()) return;
    pc::RenderScreen(machine.vga(), frame, image_);
    draw();
}

// Whether to present the frame just made, now that it is due. A present
// waits for the display's next refresh. When the next frame will be due
// before that refresh, this one is left out: the refresh shows the newer
// frame, and the show never waits for the display for longer than a frame.
bool WindowFrontEnd::presentNow() const {
    if (refreshPeriod_ <= pc::FrameSeconds || lastPresent_ == 0) return true;
    double sinceRefresh =
        double(SDL_GetPerformanceCounter() - lastPresent_) / double(SDL_GetPerformanceFrequency());
    double untilRefresh = refreshPeriod_ - std::fmod(sinceRefresh, refreshPeriod_);
    return untilRefresh <= pc::FrameSeconds;
}

SDL_Rect IntegerPictureRect(int outputW, int outputH, int sourceW, int sourceH) {
    int down = std::max(1, outputH / sourceH);
    int across = int(std::lround(double(sourceH * down) * 4 / 3 / sourceW));
    across = std::clamp(across, 1, std::max(1, outputW / sourceW));
    int w = sourceW * across, h = sourceH * down;
    return {(outputW - w) / 2, (outputH - h) / 2, w, h};
}

std::string WindowTitle(std::string_view scene, std::string_view dash, bool awaitingEsc,
                        bool paused) {
    std::string title = Title;
    if (!scene.empty()) title += std::string(dash) + std::string(scene);
    if (awaitingEsc) title += " (Esc to go on)";
    if (paused) title += " (paused)";
    return title;
}

void WindowFrontEnd::marker(pc::Machine&, std::string_view scene) {
    scene_ = scene;
    awaitingEsc_ = WaitsForEsc(scene);
    updateTitle();
}

void WindowFrontEnd::updateTitle() {
    SDL_SetWindowTitle(window_, WindowTitle(scene_, titleDash_, awaitingEsc_, paused_).c_str());
}

void WindowFrontEnd::setPaused(bool paused) {
    paused_ = paused;
    if (audio_) audio_->pause(paused);
    updateStandingNotice();
    updateTitle();
}

// The pause's notice stands while it lasts, the scroller's wait's while it
// is due and nothing is paused.
void WindowFrontEnd::updateStandingNotice() {
    notice_.setStanding(paused_ ? PauseNotice : escNotice_ ? ShowRun::EscNotice : "");
}

void WindowFrontEnd::showEscNotice(bool shown) {
    if (shown == escNotice_) return;
    escNotice_ = shown;
    updateStandingNotice();
}

// The viewer's own end of the show, as a break of the emulated PC (every
// output finished whole), which the program ends with 0.
void WindowFrontEnd::quit(pc::Machine& machine) {
    quit_ = true;
    machine.requestBreak();
}

// The error stays on the text screen until the viewer presses a key,
// clicks, closes the window or InputErrorSeconds have passed.
void WindowFrontEnd::showInputError(pc::Machine& machine) {
    if (displayLost || machine.breakRequested()) return;
    pc::RenderScreen(machine.vga(), frame_, image_);
    redraw_ = true;
    uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t until = SDL_GetPerformanceCounter() + uint64_t(InputErrorSeconds * double(frequency));
    for (bool seen = false; !seen && SDL_GetPerformanceCounter() < until && !displayLost;) {
        draw();
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, 100)) continue;
        seen = event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN ||
               event.type == SDL_QUIT || machine.breakRequested();
        if (event.type == SDL_WINDOWEVENT) redraw_ = true;
    }
}

void WindowFrontEnd::changeVolume(int step) {
    volume_ = std::clamp(volume_ + step, 0, 100);
    muted_ = false;
    notice_.show("Volume " + std::to_string(volume_) + "%", NoticeSeconds);
}

void WindowFrontEnd::toggleMute() {
    muted_ = !muted_.load();
    notice_.show(muted_ ? "Sound off (M for on)" : "Volume " + std::to_string(volume_) + "%",
                 NoticeSeconds);
}

// The sound goes to the device at the volume chosen; the outputs (WAV,
// video) keep the full level.
void WindowFrontEnd::play(const int16_t* samples, size_t count) {
    int volume = muted_ ? 0 : volume_.load();
    if (volume == 100) {
        audio_->push(samples, count);
        return;
    }
    quieter_.resize(count);
    for (size_t i = 0; i < count; ++i) quieter_[i] = int16_t(samples[i] * volume / 100);
    audio_->push(quieter_.data(), count);
}

// The pointer hides once it has rested over the window for a moment, and
// shows again when it moves.
void WindowFrontEnd::hideIdlePointer() {
    if (!pointerShown_) return;
    double rested =
        double(SDL_GetPerformanceCounter() - lastMotion_) / double(SDL_GetPerformanceFrequency());
    if (rested < PointerRestSeconds) return;
    SDL_ShowCursor(SDL_DISABLE);
    pointerShown_ = false;
}

// Virtual time stands still while the show is paused: the window keeps its
// picture and answers keys until the show resumes or is broken off.
void WindowFrontEnd::waitWhilePaused(pc::Machine& machine) {
    if (!paused_) return;
    pc::RenderScreen(machine.vga(), frame_, image_);
    while (paused_ && !machine.breakRequested()) {
        hideIdlePointer();
        draw();
        SDL_WaitEventTimeout(nullptr, 100);
        handleEvents(machine);
    }
}

std::string WindowFrontEnd::ScreenshotName(int64_t frame) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "frostnight-%Y%m%d-%H%M%S", &local);
    char number[32];
    std::snprintf(number, sizeof number, "-frame-%06lld.png", static_cast<long long>(frame));
    return std::string(name) + number;
}

// The screenshot goes to the folder the program started in, which a
// terminal shows; started from a launcher, the notice names it.
void WindowFrontEnd::screenshot(const pc::Machine& machine, int64_t frame) {
    char dir[4096];
    std::string folder = getcwd(dir, sizeof dir) ? dir : ".";
    std::string path = folder + "/" + ScreenshotName(frame);
    std::string where = launched_ ? " in " + NoticeFolder(folder) : "";
    try {
        WriteFramePng(path, machine, frame, ScreenshotScale);
        std::printf("%s\n%s\n", path.c_str(), ScaledPngPath(path, ScreenshotScale).c_str());
        std::fflush(stdout);
        notice_.show("Saved " + ScreenshotName(frame) + where, NoticeSeconds);
    } catch (const Error& e) {
        std::fprintf(stderr, "frostnight: %s\n", e.what());
        // The message ends with the system's reason.
        std::string why = e.what();
        why = why.substr(why.rfind(": ") == std::string::npos ? 0 : why.rfind(": ") + 2);
        notice_.show(launched_ ? "Screenshot not saved" + where + " (" + why + ")"
                               : "Screenshot not saved (see the terminal)",
                     NoticeSeconds);
    }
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
    while (delay > TargetDelay && !machine.breakRequested()) {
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
    if (!playsSound()) return;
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
    while (due > elapsed && !machine.breakRequested()) {
        SDL_Delay(Uint32(std::max(1.0, (due - elapsed) * 1000.0 - 1.0)));
        elapsed = double(SDL_GetPerformanceCounter() - startCounter_) / frequency;
    }
}

// Presents the picture in image_, unless the window already shows it (the
// same picture, no notice come or gone, nothing exposed or resized): then
// nothing is uploaded or drawn.
void WindowFrontEnd::draw() {
    bool same = image_.width == shown_.width && image_.height == shown_.height &&
                image_.pixels == shown_.pixels;
    if (same && !redraw_ && !notice_.changed()) return;
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    SDL_Rect dest = integerScale_
                        ? IntegerPictureRect(outputW, outputH, image_.width, image_.height)
                        : PictureRect(outputW, outputH);
    if (!same || dest.w != pictureW_ || dest.h != pictureH_ || !picture_) upload(dest.w, dest.h);
    clearBorders(dest, outputW, outputH);
    SDL_RenderCopy(renderer_, picture_, nullptr, &dest);
    notice_.draw(renderer_, dest);
    SDL_RenderPresent(renderer_);
    lastPresent_ = SDL_GetPerformanceCounter();
    if (!same) shown_ = image_;
    redraw_ = false;
}

// Puts image_ into the picture texture at w x h, the size it is shown.
void WindowFrontEnd::upload(int w, int h) {
    if (w != pictureW_ || h != pictureH_ || !picture_) {
        if (picture_) SDL_DestroyTexture(picture_);
        picture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
        SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
        pictureW_ = w;
        pictureH_ = h;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture_, nullptr, &pixels, &pitch) != 0) return;
    scaler_.scale(image_, w, h, static_cast<uint32_t*>(pixels), pitch / 4);
    SDL_UnlockTexture(picture_);
}

// Black bars around the picture; the picture covers the rest.
void WindowFrontEnd::clearBorders(const SDL_Rect& picture, int outputW, int outputH) {
    const SDL_Rect bars[4] = {
        {0, 0, outputW, picture.y},
        {0, picture.y + picture.h, outputW, outputH - picture.y - picture.h},
        {0, picture.y, picture.x, picture.h},
        {picture.x + picture.w, picture.y, outputW - picture.x - picture.w, picture.h}};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
}

void WindowFrontEnd::toggleFullscreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Esc stays the scenes' key in full screen too; the way out is shown.
    if (!full) notice_.show(FullscreenNotice, FullscreenNoticeSeconds);
}

void WindowFrontEnd::handleKey(pc::Machine& machine, const SDL_KeyboardEvent& key) {
    SDL_Keycode code = key.keysym.sym;
    bool alt = key.keysym.mod & KMOD_ALT;
    if (code == SDLK_F11 || (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER))) {
        toggleFullscreen();
        return;
    }
    bool ctrl = key.keysym.mod & KMOD_CTRL;
    if (code == SDLK_c && ctrl) {
        quit(machine);
        return;
    }
    if (code == SDLK_F12 || (code == SDLK_F5 && ctrl)) {
        screenshot(machine, frame_);
        return;
    }
    if (code == SDLK_PAUSE) {
        setPaused(!paused_);
        return;
    }
    if (code == SDLK_KP_PLUS || code == SDLK_KP_MINUS ||
        (ctrl && (code == SDLK_UP || code == SDLK_DOWN))) {
        bool up = code == SDLK_KP_PLUS || code == SDLK_UP;
        changeVolume(up ? VolumeStep : -VolumeStep);
        // The keypad's keys also arrive as characters, which must not
        // reach the emulated keyboard (a minus sign at the prompt).
        if (code == SDLK_KP_PLUS || code == SDLK_KP_MINUS) dropText_ = up ? '+' : '-';
        return;
    }
    switch (code) {
    case SDLK_ESCAPE:
        machine.keyboard().push(27);
        if (awaitingEsc_) {
            awaitingEsc_ = false;
            updateTitle();
        }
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
            quit(machine);
            break;
        case SDL_KEYDOWN:
            handleKey(machine, event.key);
            break;
        case SDL_TEXTINPUT:
            // P pauses, M mutes and Q quits; they are taken here, where
            // they arrive as characters, so that they do not also reach the
            // emulated keyboard.
            for (const char* c = event.text.text; *c; ++c)
                if (*c == dropText_)
                    dropText_ = 0;
                else if (*c == 'q' || *c == 'Q')
                    quit(machine);
                else if (*c == 'p' || *c == 'P')
                    setPaused(!paused_);
                else if (*c == 'm' || *c == 'M')
                    toggleMute();
                else if (*c >= 32 && *c < 127)
                    machine.keyboard().push(uint8_t(*c));
            break;
        case SDL_MOUSEMOTION:
            lastMotion_ = SDL_GetPerformanceCounter();
            if (!pointerShown_) SDL_ShowCursor(SDL_ENABLE);
            pointerShown_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                refreshPeriod_ = RefreshPeriod(window_);
            // What the window showed may be gone: draw it anew.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                redraw_ = true;
            break;
        default:
            break;
        }
    }
}

} // namespace host
