// The run as a video file with sound, made by the ffmpeg program. The
// file's extension chooses what it is:
//   .mp4  for sharing: the picture enlarged by nearest neighbour to
//         1600 x 1200 (a 320 x 200 pixel becomes 5 x 6, a text-mode pixel
//         2.5 x 3), H.264 in yuv420p tuned for flat-colour animation, and
//         AAC at 48 kHz.
//   .mkv  the exact master: every frame at 320 x 200, lossless FFV1 with a
//         5:6 sample aspect ratio (so players show 4:3), FLAC at 48 kHz.
//         Text-mode frames (640 x 400) are halved by averaging 2 x 2 pixels.
// Both have one video frame per emulated frame at 25175000/359200 Hz and a
// chapter per scene marker. The sound is the run's 48 kHz sound, the same
// samples as the WAV file, from the first frame on.
//
// ffmpeg encodes while the run goes on; at the end a second, quick ffmpeg
// run copies the streams with the chapters (known only then) into the
// output, which is renamed into place whole. A run broken off ends within a
// second: its video is put in place without that copy, so without chapters,
// and where ffmpeg cannot take the frames still queued in time (a loaded
// machine), it is stopped and ends the file with those it has.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "error.h"
#include "ffmpeg_process.h"
#include "pc/display.h"
#include "pc/machine.h"

namespace host {

class VideoFile {
  public:
    // Checks that ffmpeg is there, that the extension is known and that the
    // output's folder can be written, and starts ffmpeg. Throws Error. The
    // title goes into the file's metadata.
    VideoFile(const std::string& path, const std::string& title);
    // Removes the temporary files of a video that was not finished.
    ~VideoFile();
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    // Tells whether the user has asked for a break, which no wait for
    // ffmpeg ignores.
    void watchBreak(std::function<bool()> breakRequested) {
        breakRequested_ = std::move(breakRequested);
    }
    // The frame that the retrace `frame` shows.
    void addFrame(const pc::Machine& machine, int64_t frame);
    // The run's sound at 48 kHz, in order, from virtual time zero.
    void addSound(const int16_t* samples, size_t count);
    // A scene whose first frame comes after the latest frame added.
    void addChapter(std::string_view scene);
    // Ends the streams, adds the chapters and puts the file in place.
    // Throws Error when ffmpeg failed.
    void finish();

    // The frame rate of the video, exactly: emulated frames per second.
    static std::string FrameRate();

  private:
    struct Chapter {
        std::string scene;
        int64_t start; // index of the first video frame
    };

    std::vector<std::string> encodeArguments() const;
    void doubleToRgb24(const pc::RgbImage& image);
    void halve(const pc::RgbImage& image);
    bool breaking() const;
    std::string metadata() const;
    bool addChapters();
    void removeTemporaries();

    std::string path_;
    std::string title_;
    bool mp4_;
    std::string ffmpeg_;
    std::string temporaryStem_; // how the names of the two below begin
    std::string encoded_;       // the first run's output, beside the file
    std::string withChapters_;  // the second run's output, beside the file
    std::unique_ptr<FfmpegProcess> encoder_;
    std::function<bool()> breakRequested_;
    pc::RgbImage image_;
    std::vector<uint8_t> rgb24_;   // an .mp4 frame as ffmpeg takes it
    std::vector<uint32_t> halved_; // a text-mode .mkv frame, 2 x 2 averaged
    int64_t frames_ = 0;           // emulated frames added
    int64_t mp4Frames_ = 0;        // frames written to an .mp4
    int64_t samplesSeen_ = 0;      // of the run's sound, from virtual time zero
    int64_t samplesWritten_ = 0;   // to the video, from its first frame on
    std::vector<Chapter> chapters_;
};

} // namespace host
