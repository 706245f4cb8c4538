#include "progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "driver/scene_list.h"
#include "pc/clock.h"

namespace host {

namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(100);

std::string MinutesSeconds(double seconds) {
    char text[32];
    long long whole = (long long)(seconds);
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

} // namespace

int64_t FramesLeft(std::string_view scene, int64_t frame, int64_t sceneFirst) {
    // The typical run's scene starts and its end: a scene's typical length
    // is the distance to the next scene's start.
    for (int i = 0; i < SceneCount; ++i) {
        if (SceneList[i].name != scene) continue;
        int64_t next = i + 1 < SceneCount ? SceneList[i + 1].typicalFirstFrame : TypicalLastFrame;
        // A scene that runs longer than it typically does is taken to end
        // soon; one cut short leaves the typical rest of the show.
        return std::max<int64_t>(0, next - SceneList[i].typicalFirstFrame - (frame - sceneFirst)) +
               TypicalLastFrame - next;
    }
    return std::max<int64_t>(0, TypicalLastFrame - frame);
}

std::string ProgressText(std::string_view scene, int64_t frame, int64_t sceneFirst, double speed) {
    int64_t left = FramesLeft(scene, frame, sceneFirst);
    char text[160];
    std::snprintf(text, sizeof text, "%.*s  %s of ~%s  %.1fx real time  ~%s left",
                  int(scene.size()), scene.data(),
                  MinutesSeconds(double(frame) * pc::FrameSeconds).c_str(),
                  MinutesSeconds(double(frame + left) * pc::FrameSeconds).c_str(), speed,
                  MinutesSeconds(speed > 0 ? double(left) * pc::FrameSeconds / speed : 0).c_str());
    return text;
}

ProgressLine::ProgressLine() : terminal_(isatty(STDERR_FILENO) == 1) {}

ProgressLine::~ProgressLine() {
    if (shown_) std::fputc('\n', stderr);
}

void ProgressLine::onScene(std::string_view scene, int64_t frame) {
    if (scene_.empty()) {
        start_ = Clock::now();
        startFrame_ = frame;
    }
    scene_ = std::string(scene);
    sceneFirst_ = frame + 1;
}

void ProgressLine::onFrame(int64_t frame) {
    frame_ = frame;
    if (!terminal_ || scene_.empty() || Clock::now() - lastDraw_ < RedrawInterval) return;
    draw(frame);
}

void ProgressLine::end() {
    if (shown_) draw(frame_);
    if (shown_) std::fputc('\n', stderr);
    shown_ = false;
}

void ProgressLine::draw(int64_t frame) {
    lastDraw_ = Clock::now();
    double wall = std::chrono::duration<double>(lastDraw_ - start_).count();
    double speed = wall > 0 ? double(frame - startFrame_) * pc::FrameSeconds / wall : 0;
    std::fprintf(stderr, "\r%s\033[K", ProgressText(scene_, frame, sceneFirst_, speed).c_str());
    std::fflush(stderr);
    shown_ = true;
}

} // namespace host
