// The window front end: the emulated display in an SDL window, paced to the
// wall clock, with the window's keys going to the BIOS keyboard. The picture
// keeps its 4:3 shape (a 320 x 200 pixel is 5:6), centred with black bars,
// scaled sharply: first by whole numbers with nearest-neighbour, then the
// small rest with linear filtering.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "pc/display.h"
#include "pc/line_editor.h"
#include "session.h"
#include "window_audio.h"

namespace host {

class WindowFrontEnd : public FrontEnd {
  public:
    // Throws StartError when no window can be opened.
    explicit WindowFrontEnd(pc::Machine& machine);
    ~WindowFrontEnd() override;

    void present(pc::Machine& machine, int64_t frame) override;
    bool playsSound() const override { return audio_->playing(); }
    void play(const int16_t* samples, size_t count) override { audio_->push(samples, count); }
    void finish(pc::Machine& machine) override;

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
    void draw();
    void toggleFullscreen();

    pc::KeyboardLineInput input_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* source_ = nullptr; // the emulated picture at its own size
    SDL_Texture* scaled_ = nullptr; // the same, enlarged by whole numbers
    int sourceW_ = 0, sourceH_ = 0, scaledW_ = 0, scaledH_ = 0;
    pc::RgbImage image_;
    uint64_t startCounter_ = 0;
    pc::Time startTime_ = 0;
    std::unique_ptr<WindowAudio> audio_;
    bool soundSettled_ = false; // the sound has once been TargetDelay ahead
    SoundSync sync_;
};

} // namespace host
