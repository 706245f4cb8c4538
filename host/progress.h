// The status line of a video export: on a terminal, one line on standard
// error rewritten in place with the scene, the virtual time shown, the
// speed against real time and an estimate of what is left. When standard
// error is not a terminal it shows nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// Frames still to come after `frame`, from the scene lengths of a typical
// run: the rest of the current scene (whose first frame was `sceneFirst`)
// and every scene after it.
int64_t FramesLeft(std::string_view scene, int64_t frame, int64_t sceneFirst);

// The status text for frame `frame`, made at `speed` times real time.
std::string ProgressText(std::string_view scene, int64_t frame, int64_t sceneFirst, double speed);

class ProgressLine {
  public:
    ProgressLine();
    // Ends the line, so that what follows starts on a line of its own.
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // A scene begins after frame `frame`.
    void onScene(std::string_view scene, int64_t frame);
    // Frame `frame` has been made.
    void onFrame(int64_t frame);
    // Shows the final status and ends the line.
    void end();

  private:
    void draw(int64_t frame);

    using Clock = std::chrono::steady_clock;
    bool terminal_;
    bool shown_ = false;
    // The speed is measured from the first scene on, after the prompt.
    Clock::time_point start_{}, lastDraw_{};
    int64_t startFrame_ = 0;
    std::string scene_;
    int64_t sceneFirst_ = 0;
    int64_t frame_ = 0;
};

} // namespace host
