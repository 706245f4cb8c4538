// The status line of a headless run that writes an output: on a terminal,
// one line on standard error rewritten in place with the scene, the
// virtual time shown, the speed against real time and an estimate of what
// is left, and at the end a line saying what was written, how long the show
// was and how fast it was made. When standard error is not a terminal it
// shows nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Frames still to come after `frame`, from the scene lengths of a typical
// run: the rest of the current scene (whose first frame was `sceneFirst`)
// and every scene after it.
int64_t FramesLeft(std::string_view scene, int64_t frame, int64_t sceneFirst);

// The status text for frame `frame`, made at `speed` times real time;
// `endless`: the scene waits for an Esc that only the key script gives, so
// there is no time left to estimate.
std::string ProgressText(std::string_view scene, int64_t frame, int64_t sceneFirst, double speed,
                         bool endless = false);

// The closing line: the outputs written (as the summary names them), the
// show's length in frames and the wall-clock seconds it took; `broken` for
// a run broken off.
std::string SummaryText(const std::vector<std::string>& written, int64_t frames, double seconds,
                        bool broken);

// "…" where the terminal's characters are UTF-8, "..." elsewhere.
std::string Ellipsis();

class ProgressLine {
  public:
    ProgressLine();
    // Ends the line, so that what follows starts on a line of its own.
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // A scene begins after frame `frame`.
    void onScene(std::string_view scene, int64_t frame);
    // Frame `frame` has been made; see ProgressText for `endless`.
    void onFrame(int64_t frame, bool endless = false);
    // Says what the run does now in place of the status (the video being
    // finished after a break).
    void say(const std::string& text);
    // Shows the final status and ends the line, then the summary of what
    // was written.
    void end(const std::vector<std::string>& written, bool broken);

  private:
    void draw(int64_t frame);
    double wallSeconds() const;

    using Clock = std::chrono::steady_clock;
    bool terminal_;
    bool shown_ = false;
    // The speed is measured from the first scene on, after the prompt.
    Clock::time_point created_, start_{}, lastDraw_{};
    int64_t startFrame_ = 0;
    std::string scene_;
    int64_t sceneFirst_ = 0;
    int64_t frame_ = 0;
    bool endless_ = false;
    bool said_ = false; // say() took the line's place
};

} // namespace host
