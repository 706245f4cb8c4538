/*
 * Turns frame counts into times by pc::FrameSeconds and keeps one terminal line up to date with
 * them. onScene must come first: until it has stored a scene name, onFrame draws nothing and the
 * speed has no starting point. After that, onFrame records each frame and now and then calls draw,
 * which works out the speed and prints what ProgressText builds from FramesLeft. end closes the
 * line and prints the summary.
 */
#include "progress.h"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>

#include "driver/scene_list.h"
#include "pc/clock.h"

namespace host {

namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(100);

// Fractions are cut off and minutes run on past an hour: 59.9 gives 0:59, 3725 gives 62:05.
std::string MinutesSeconds(double seconds) {
    char text[32];
    long long whole = (long long)(seconds);
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

} // namespace

// With typical starts 1000 and 1600 for this scene and the next, a scene begun at 1100 has 600 -
// 200 = 400 frames left at frame 1300, plus everything typical after 1600.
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
    // A scene name not in the list falls back to the plain distance to the typical end.
    return std::max<int64_t>(0, TypicalLastFrame - frame);
}

std::string ProgressText(std::string_view scene, int64_t frame, int64_t sceneFirst, double speed,
                         bool endless) {
    char text[200];
    if (endless) {
        std::snprintf(text, sizeof text,
                      "%.*s  %s  %.1fx real time  waits for Esc, no time left to estimate",
                      int(scene.size()), scene.data(),
                      MinutesSeconds(double(frame) * pc::FrameSeconds).c_str(), speed);
        return text;
    }
    int64_t left = FramesLeft(scene, frame, sceneFirst);
    // The total is the frames made plus those left, so it shifts as scenes run long or short. The
    // time left is divided by the speed: 120 seconds of show at 4x read as 0:30.
    std::snprintf(text, sizeof text, "%.*s  %s of ~%s  %.1fx real time  ~%s left",
                  int(scene.size()), scene.data(),
                  MinutesSeconds(double(frame) * pc::FrameSeconds).c_str(),
                  MinutesSeconds(double(frame + left) * pc::FrameSeconds).c_str(), speed,
                  MinutesSeconds(speed > 0 ? double(left) * pc::FrameSeconds / speed : 0).c_str());
    return text;
}

std::string SummaryText(const std::vector<std::string>& written, int64_t frames, double seconds,
                        bool broken) {
    std::string list;
    // Three names are joined as "a, b and c".
    for (size_t i = 0; i < written.size(); ++i)
        list += (i == 0 ? "" : i + 1 == written.size() ? " and " : ", ") + written[i];
    double shown = double(frames) * pc::FrameSeconds;
    char text[120];
    std::snprintf(text, sizeof text, "%s of show in %s, %.1fx real time",
                  MinutesSeconds(shown).c_str(), MinutesSeconds(seconds).c_str(),
                  seconds > 0 ? shown / seconds : 0.0);
    return (broken ? "Broken off: wrote " : "Wrote ") + list + ": " + text;
}

std::string Ellipsis() {
    // nl_langinfo reports on the locale in force, which is plain "C" until the environment's is
    // set here.
    std::setlocale(LC_CTYPE, "");
    return std::string(nl_langinfo(CODESET)) == "UTF-8" ? "\xE2\x80\xA6" : "...";
}

ProgressLine::ProgressLine() : terminal_(isatty(STDERR_FILENO) == 1), created_(Clock::now()) {}

ProgressLine::~ProgressLine() {
    if (shown_) std::fputc('\n', stderr);
}

void ProgressLine::onScene(std::string_view scene, int64_t frame) {
    // An empty scene_ marks the first scene, so this test must precede the assignment below.
    if (scene_.empty()) {
        start_ = Clock::now();
        startFrame_ = frame;
    }
    scene_ = std::string(scene);
    sceneFirst_ = frame + 1;
}

void ProgressLine::onFrame(int64_t frame, bool endless) {
    // Stored even when no redraw is due, since end draws and sums up from the last frame.
    frame_ = frame;
    endless_ = endless;
    if (!terminal_ || scene_.empty() || Clock::now() - lastDraw_ < RedrawInterval) return;
    draw(frame);
}

void ProgressLine::say(const std::string& text) {
    if (!terminal_) return;
    // The escape erases to the line's end, so a shorter text leaves no remains of a longer one.
    std::fprintf(stderr, "\r%s\033[K", text.c_str());
    std::fflush(stderr);
    shown_ = said_ = true;
}

void ProgressLine::end(const std::vector<std::string>& written, bool broken) {
    if (!terminal_) return;
    if (!scene_.empty() && !said_) draw(frame_);
    if (shown_) std::fputc('\n', stderr);
    // Keeps the destructor from ending the line a second time.
    shown_ = false;
    // The whole run's time, the prompt's too.
    double seconds = std::chrono::duration<double>(Clock::now() - created_).count();
    if (!written.empty())
        std::fprintf(stderr, "%s\n", SummaryText(written, frame_, seconds, broken).c_str());
}

double ProgressLine::wallSeconds() const {
    return scene_.empty() ? 0 : std::chrono::duration<double>(Clock::now() - start_).count();
}

void ProgressLine::draw(int64_t frame) {
    lastDraw_ = Clock::now();
    double wall = wallSeconds();
    double speed = wall > 0 ? double(frame - startFrame_) * pc::FrameSeconds / wall : 0;
    std::fprintf(stderr, "\r%s\033[K",
                 ProgressText(scene_, frame, sceneFirst_, speed, endless_).c_str());
    std::fflush(stderr);
    shown_ = true;
}

} // namespace host
