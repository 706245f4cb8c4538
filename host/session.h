// The program's outputs of a show run (the frame log, PNG frames, WAV, VGM,
// video, the progress line) and what is left to the front end itself
// (showing the frame, pacing, sound).
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "error.h"
#include "frame_log.h"
#include "options.h"
#include "pc/machine.h"
#include "png_frames.h"
#include "progress.h"
#include "show_run.h"
#include "sound.h"
#include "sound_thread.h"
#include "vgm_file.h"
#include "video_file.h"
#include "wav_file.h"

namespace host {

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // A retrace has begun; the frame is the screen as it is now.
    virtual void present(pc::Machine& machine, int64_t frame) = 0;
    virtual void marker(pc::Machine&, std::string_view) {}
    // Whether the front end plays the sound itself; if so, play() gets the
    // run's sound at SoundPath::OutputRate as it is made, on the sound's
    // own thread.
    virtual bool playsSound() const { return false; }
    virtual void play(const int16_t*, size_t) {}
    // Whether the picture says "Esc to go on" (see ShowRun::showsEscNotice),
    // told before each frame is presented.
    virtual void showEscNotice(bool) {}
    // The program has ended at the prompt with its input error, which the
    // text screen shows.
    virtual void showInputError(pc::Machine&) {}
    // Whether what the console writes is read where standard error is (the
    // same stream, or the same terminal).
    virtual bool consoleOnStandardError() const { return false; }
    // The program has ended; finish every output.
    virtual void finish(pc::Machine&) {}
    // The viewer ended the show (closed the window, pressed Q), which ends
    // the program as a player ends: with exit code 0.
    virtual bool viewerQuit() const { return false; }
};

// The outputs are checked all together before any is opened, and each is
// written beside its target and put in place only at the end, so a run
// that does not start (exit 2) or ends at the prompt (106) leaves the files
// that were there untouched. An output that fails during the show ends the
// run as a break does (the program's break handler silences the chip), and
// every other output is still finished whole.
class Session : public ShowWatcher {
  public:
    // Checks, then opens the outputs that the options ask for; throws
    // Error (exit 2).
    explicit Session(const Options& options);
    // Watches the show, and connects the front end, and the chip to the
    // sound outputs.
    void attach(ShowRun& show, FrontEnd& frontEnd);

    void onFrame(ShowRun& show, int64_t frame) override;
    void onScene(ShowRun& show, std::string_view name) override;
    // Puts the outputs in place; throws Error (exit 1) naming each
    // output that failed, during the run or now.
    void finish(pc::Machine& machine);
    // Drops the outputs: the run ended before the show (exit 106).
    void abandon(pc::Machine& machine);
    // Whether the run ended because the frame log's reader on standard
    // output went away.
    bool readerGone() const { return readerGone_; }

  private:
    // An output failed: it is dropped, and the run is broken off. From any
    // thread.
    void lose(pc::Machine& machine, const std::string& failure);
    void lose(pc::Machine& machine, const std::runtime_error& e) { lose(machine, e.what()); }
    // The sound, on its thread: to the WAV file, the video and the front end.
    void deliver(pc::Machine& machine, const int16_t* samples, size_t count);
    // The video takes the sound made so far, in the run's thread (which
    // alone writes to ffmpeg).
    void passSoundToVideo(pc::Machine& machine);

    FrontEnd* frontEnd_ = nullptr;
    std::mutex failuresMutex_;
    std::vector<std::string> failures_;
    std::unique_ptr<FrameLog> frameLog_;
    std::unique_ptr<PngFrameWriter> pngFrames_;
    std::unique_ptr<WavFile> wav_;
    std::unique_ptr<VgmFile> vgm_;
    std::unique_ptr<VideoFile> video_;
    std::unique_ptr<ProgressLine> progress_;
    Options names_;        // what the outputs are called, for the summary
    bool wavLost_ = false; // the sound's thread: writing the WAV failed
    bool readerGone_ = false;
    // The video's sound, from the sound's thread to the run's.
    struct {
        bool wanted = false; // set before the sound's thread starts
        std::mutex mutex;
        std::vector<int16_t> made, taken;
    } videoSound_;
    // Last, so that it ends first: its thread writes to the outputs above.
    std::unique_ptr<SoundThreads> sound_;
};

// The card that the options give, its greeting read from a file where they
// name one; throws Error (exit 2) for a file that cannot be read.
Card CardOf(const Options& options);

// The show run that the options ask for; throws Error (exit 2) for a
// greeting file that cannot be read.
ShowSettings ShowSettingsOf(const Options& options);

// Runs the show with these options and returns the program's exit code.
int Run(const Options& options);

} // namespace host
