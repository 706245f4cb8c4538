// The window front end: the emulated display in an SDL window, paced to the
// wall clock, with the window's keys going to the BIOS keyboard. The picture
// keeps its 4:3 shape (a 320 x 200 pixel is 5:6), centred with black bars,
// scaled sharply: first by whole numbers with nearest-neighbour, then the
// small rest with linear filtering.
//
// Frames are presented in step with the display's refresh (vsync), so none
// tears. A display of 70 Hz or more shows every frame; a slower one shows,
// at each refresh, the newest frame made by then, and the frames between
// are made but not presented, so the show keeps its speed.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "error.h"
#include "pc/display.h"
#include "pc/line_editor.h"
#include "picture_scale.h"
#include "session.h"
#include "standard_input.h"
#include "window_audio.h"
#include "window_notice.h"

namespace host {

// How the window opens.
struct WindowSettings {
    int scale = 0; // the window is scale x 320 by scale x 240 pixels; 0: fit the desktop
    bool integerScale = false; // whole-number factors only, nothing smoothed
    bool fullscreen = false;
    bool sound = true; // false: no audio device is opened
};

// Where --integer-scale puts a picture of sourceW x sourceH in the output,
// centred: the height enlarged by the largest whole factor that fits, the
// width by the whole factor that comes nearest to the 4:3 shape (exact
// where the height's factor is a multiple of 6: both screens' pixels are
// 5 wide to 6 high).
SDL_Rect IntegerPictureRect(int outputW, int outputH, int sourceW, int sourceH);

// The window's title: the demo's name, the scene after the dash, and what
// the show waits for (the scroller runs until Esc; a pause until P).
std::string WindowTitle(std::string_view scene, std::string_view dash, bool awaitingEsc,
                        bool paused);

class WindowFrontEnd : public FrontEnd {
  public:
    // Throws Error when no window can be opened.
    explicit WindowFrontEnd(pc::Machine& machine, const WindowSettings& settings = {});
    ~WindowFrontEnd() override;

    void present(pc::Machine& machine, int64_t frame) override;
    // The frame as an indexed PNG in the folder the program started in,
    // named by date, time and frame number; returns its path.
    static std::string ScreenshotName(int64_t frame);
    bool playsSound() const override { return audio_ && audio_->playing(); }
    void marker(pc::Machine& machine, std::string_view scene) override;
    void play(const int16_t* samples, size_t count) override;
    void finish(pc::Machine& machine) override;
    void showEscNotice(bool shown) override;
    void showInputError(pc::Machine& machine) override;
    bool viewerQuit() const override { return quit_; }

    // A screenshot's enlarged copy for sharing: 1280 x 960.
    static constexpr int ScreenshotScale = 4;

    // How long the prompt's error stays on the text screen when no key or
    // click comes first.
    static constexpr double InputErrorSeconds = 10;

    // Each frame's sound is heard this long after the frame is shown: 40 ms,
    // of which the resampler holds up to 18 ms, the queue and the device's
    // buffer the rest.
    static constexpr double TargetDelay = 0.040;

    // How far behind its picture each frame's sound was heard, over the
    // frames since the pacing first had to wait: the spread is the drift.
    struct SoundSync {
        double minDelay = 1e9, maxDelay = -1e9; // seconds
        int64_t frames = 0;
    };
    const SoundSync& soundSync() const { return sync_; }
    WindowAudio::Counts soundCounts() { return audio_->counts(); }

  private:
    void handleEvents(pc::Machine& machine);
    void handleKey(pc::Machine& machine, const SDL_KeyboardEvent& key);
    void pace(const pc::Machine& machine);
    double soundDelay(const pc::Machine& machine);
    void paceBySound(const pc::Machine& machine);
    bool presentNow() const;
    void draw();
    void upload(int w, int h);
    void clearBorders(const SDL_Rect& picture, int outputW, int outputH);
    void toggleFullscreen();
    void quit(pc::Machine& machine);
    void screenshot(const pc::Machine& machine, int64_t frame);
    void setPaused(bool paused);
    void updateStandingNotice();
    void changeVolume(int step);
    void toggleMute();
    void updateTitle();
    void hideIdlePointer();
    void waitWhilePaused(pc::Machine& machine);

    pc::KeyboardLineInput typedInput_;
    StandardInputLines givenInput_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // The picture at the size it is shown, made on the processor (see
    // PictureScaler) and drawn in one step, pixel for pixel.
    SDL_Texture* picture_ = nullptr;
    int pictureW_ = 0, pictureH_ = 0;
    PictureScaler scaler_;
    pc::RgbImage image_;
    pc::RgbImage shown_; // the picture presented last
    bool redraw_ = true; // the window needs drawing even if its picture is the same
    uint64_t startCounter_ = 0;
    pc::Time startTime_ = 0;
    double refreshPeriod_ = 0; // of the display, in seconds
    uint64_t lastPresent_ = 0; // performance counter when a present returned
    bool integerScale_ = false;
    bool paused_ = false;
    int64_t frame_ = 0; // the latest frame, for a screenshot while paused
    std::string scene_;
    bool awaitingEsc_ = false; // the scroller runs until Esc is pressed
    bool escNotice_ = false;   // the picture says "Esc to go on"
    bool quit_ = false;        // the viewer closed the window or pressed Q
    // Started from a launcher, with no terminal to read messages on: the
    // notices say what a terminal would.
    bool launched_ = false;
    WindowNotice notice_;
    // Set here, read by play() on the sound's thread.
    std::atomic<int> volume_{100}; // percent of the sound's full level
    std::atomic<bool> muted_{false};
    std::vector<int16_t> quieter_; // the sound at the volume chosen
    char dropText_ = 0;            // a keypad character taken as a volume key
    uint64_t lastMotion_ = 0;      // performance counter at the pointer's last move
    bool pointerShown_ = true;
    std::string titleDash_;
    std::unique_ptr<WindowAudio> audio_;
    bool soundSettled_ = false; // the sound has once been TargetDelay ahead
    SoundSync sync_;
};

} // namespace host
