// PNG pictures of chosen frames: 8-bit indexed PNGs of the frame's picture
// (frame_picture.h), whose pHYs chunk gives the pixels' 5:6 shape (both
// screens are shown 4:3).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "error.h"
#include "frame_picture.h"
#include "pc/machine.h"

namespace host {

// The frames to write: numbers and ranges a-b, comma-separated, or all.
class FrameSelection {
  public:
    // Throws Error for a malformed list.
    explicit FrameSelection(std::string_view list);
    bool contains(int64_t frame) const;

  private:
    bool all_ = false;
    std::vector<std::pair<int64_t, int64_t>> ranges_;
};

// Writes the frame as PNG to path and, with a scale, its enlarged copy
// beside it (ScaledPngPath); throws Error on failure.
void WriteFramePng(const std::string& path, const pc::Machine& machine, int64_t frame,
                   int scale = 0);

// The enlarged copy of a frame for sharing, since most viewers ignore pHYs
// and show the exact picture squashed and small: 320 x 240 times `scale`,
// shown 4:3 with square pixels, enlarged as the window enlarges (whole
// blocks, mixed where two meet), as 24-bit RGB.
std::vector<uint8_t> ScaledPng(const FramePicture& picture, int scale);
// The name of the enlarged copy beside the exact PNG `path`:
// frame-000123.png -> frame-000123-960x720.png for scale 3.
std::string ScaledPngPath(const std::string& path, int scale);

// DIR/frame-NNNNNN.png
std::string FramePngPath(const std::string& dir, int64_t frame);
// Whether `path` names the file of a chosen frame's PNG in `dir`, or with
// a scale its enlarged copy.
bool IsChosenFramePng(const std::string& dir, const FrameSelection& selection,
                      const std::string& path, int scale = 0);

// Writes the chosen frames of a run into a folder as the run goes on. The
// encoding runs on a few threads of its own, so the run waits only when
// they fall behind. A frame equal to the one before it is encoded once and
// its file linked (or copied, where the file system cannot link) under the
// later frames' names; the run learns that it is equal by comparing it
// where it lies, and a picture's buffers, once encoded, hold a later one.
// With a scale, each frame's enlarged copy is written beside it.
class PngFrameWriter {
  public:
    PngFrameWriter(std::string dir, FrameSelection selection, int scale = 0);
    // Drops what is not yet written; a file being written is finished.
    ~PngFrameWriter();
    PngFrameWriter(const PngFrameWriter&) = delete;
    PngFrameWriter& operator=(const PngFrameWriter&) = delete;

    // Takes the frame if it is chosen. Throws Error when an earlier frame
    // could not be written.
    void add(const pc::Machine& machine, int64_t frame);
    // Writes every frame taken; throws Error on a failure.
    void finish();
    // How many frames were chosen and taken.
    int64_t taken() const { return taken_; }

  private:
    // One picture and the files that show it.
    struct Job {
        FramePicture picture;
        std::vector<std::string> paths;
    };

    void submit(Job job);
    FramePicture spare();
    void work();
    void stop();
    void throwIfFailed();

    std::string dir_;
    FrameSelection selection_;
    int scale_;
    Job open_; // the latest picture, still gathering the frames equal to it
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    std::vector<FramePicture> spares_; // encoded, their buffers free again
    size_t busy_ = 0;
    bool stopping_ = false;
    std::string failure_;
    int64_t taken_ = 0;
    std::vector<std::thread> workers_;
};

} // namespace host
