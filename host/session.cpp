#include "session.h"

#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "error.h"
#include "headless.h"
#include "signals.h"
#include "window.h"

namespace host {

namespace {

// Headless, a video run goes as fast as ffmpeg encodes, and each time ffmpeg
// took a frame or some sound the run's thread woke and took a processor from
// ffmpeg's at once, holding back ffmpeg's serial part (the export took a
// fifth longer than ffmpeg alone on two cores). A batch thread keeps its
// share but waits for its turn when it wakes. Set on the run's thread once
// ffmpeg has started, it passes to the sound's threads started later (and
// to the chapters' ffmpeg, alone by then).
void YieldToEncoder() {
    sched_param none{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &none); // a hint: a failure changes nothing
}

void CheckPngFolder(const std::string& dir) {
    struct stat info {};
    if (stat(dir.c_str(), &info) != 0)
        throw Error(UsageExitCode,
                    "--png " + dir + ": the folder cannot be used (" + std::strerror(errno) + ")");
    if (!S_ISDIR(info.st_mode))
        throw Error(UsageExitCode, "--png " + dir + " is a file, not a folder");
    // Making a file in a folder takes both write and search permission.
    if (access(dir.c_str(), W_OK | X_OK) != 0)
        throw Error(UsageExitCode, "--png " + dir + ": the folder cannot be written (" +
                                       std::strerror(errno) + ")");
}

// Every file output, checked before any is opened: each can be written,
// and no two write the same file, a chosen frame's PNG included.
void CheckOutputs(const Options& options, const std::optional<FrameSelection>& pngSelection) {
    const std::pair<const std::string*, OutputFile::Kind> files[] = {
        {&options.frameLog, FrameLog::Kind},
        {&options.wav, WavFile::Kind},
        {&options.vgm, VgmFile::Kind},
        {&options.video, OutputFile::Kind{"--video", "the video", true}},
    };
    std::vector<std::pair<std::string, const char*>> seen;
    for (const auto& [path, kind] : files) {
        if (path->empty()) continue;
        if (kind.option != std::string("--video")) OutputFile::Check(kind, *path);
        std::string identity = OutputFile::Identity(*path);
        for (const auto& [other, option] : seen)
            if (!identity.empty() && identity == other)
                throw Error(UsageExitCode, std::string(option) + " and " + kind.option +
                                               " name the same file " + *path);
        seen.emplace_back(identity, kind.option);
        if (pngSelection &&
            IsChosenFramePng(options.pngDir, *pngSelection, *path, options.pngScale))
            throw Error(UsageExitCode, std::string(kind.option) + " " + *path +
                                           " is a PNG frame that --png " + options.pngDir +
                                           " writes");
    }
    if (!options.pngDir.empty()) CheckPngFolder(options.pngDir);
}

// The text of a greeting file. A file far longer than any greeting is
// refused without being read whole; a byte-order mark at its start, which
// some editors write, is not part of the text.
std::string ReadGreetingFile(const std::string& path) {
    constexpr size_t Largest = 64 * 1024;
    auto refuse = [&](const std::string& why) {
        throw Error(UsageExitCode, "--greeting-file " + path + ": " + why);
    };
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
    std::string text(Largest + 1, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), file));
    int error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (error != 0) refuse(std::string("cannot be read (") + std::strerror(error) + ")");
    if (text.size() > Largest)
        refuse("the file is over 64 KiB, and a greeting has at most 255 characters");
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
}

} // namespace

Card CardOf(const Options& options) {
    Card card{options.greeting, options.to, options.from};
    if (!options.greetingFile.empty()) card.greeting = ReadGreetingFile(options.greetingFile);
    return card;
}

ShowSettings ShowSettingsOf(const Options& options) {
    // Headless, nobody is there to end the scroller.
    return {options.seed, options.keys, options.detail, options.headless, CardOf(options)};
}

Session::Session(const Options& options) {
    std::optional<FrameSelection> pngSelection;
    if (!options.pngDir.empty()) pngSelection.emplace(options.pngFrames);
    CheckOutputs(options, pngSelection);

    if (!options.frameLog.empty()) frameLog_ = std::make_unique<FrameLog>(options.frameLog);
    if (!options.wav.empty()) wav_ = std::make_unique<WavFile>(options.wav, SoundPath::OutputRate);
    if (!options.vgm.empty()) vgm_ = std::make_unique<VgmFile>(options.vgm);
    if (pngSelection)
        pngFrames_ = std::make_unique<PngFrameWriter>(options.pngDir, std::move(*pngSelection),
                                                      options.pngScale);
    if (!options.video.empty()) {
        video_ = std::make_unique<VideoFile>(options.video, CardTitle(options.from));
        if (options.headless) YieldToEncoder();
    }
    // Headless, a run that writes anything says how it goes (on a terminal).
    if (options.headless && (frameLog_ || wav_ || vgm_ || pngFrames_ || video_))
        progress_ = std::make_unique<ProgressLine>();
    names_ = options;
}

void Session::attach(ShowRun& show, FrontEnd& frontEnd) {
    pc::Machine& machine = show.machine();
    show.watch(this);
    frontEnd_ = &frontEnd;
    if (video_) video_->watchBreak([&machine] { return machine.breakRequested(); });
    // The run's own chip renders nothing: the sound is made on threads of
    // its own from the writes.
    videoSound_.wanted = video_ != nullptr;
    if (wav_ || video_ || frontEnd.playsSound())
        sound_ = std::make_unique<SoundThreads>(
            std::make_unique<Opl2Core>(),
            [this, &machine](const int16_t* samples, size_t count) {
                deliver(machine, samples, count);
            },
            frontEnd.playsSound(), [&machine] { return machine.breakRequested(); });
    if (vgm_ || sound_)
        machine.opl().setWriteSink([this, &machine](pc::Time time, uint8_t reg, uint8_t value) {
            if (vgm_ && !vgm_->write(time, reg, value)) {
                lose(machine, vgm_->file().failure());
                vgm_.reset();
            }
            if (sound_) sound_->write(time, reg, value);
        });
}

void Session::deliver(pc::Machine& machine, const int16_t* samples, size_t count) {
    if (wav_ && !wavLost_ && !wav_->write(samples, count)) {
        lose(machine, wav_->file().failure());
        wavLost_ = true;
    }
    if (videoSound_.wanted) {
        std::lock_guard lock(videoSound_.mutex);
        videoSound_.made.insert(videoSound_.made.end(), samples, samples + count);
    }
    if (frontEnd_->playsSound()) frontEnd_->play(samples, count);
}

void Session::passSoundToVideo(pc::Machine& machine) {
    std::vector<int16_t>& taken = videoSound_.taken;
    {
        std::lock_guard lock(videoSound_.mutex);
        taken.swap(videoSound_.made);
    }
    try {
        if (video_) video_->addSound(taken.data(), taken.size());
    } catch (const std::runtime_error& e) {
        lose(machine, e);
        video_.reset();
    }
    taken.clear();
}

void Session::lose(pc::Machine& machine, const std::string& failure) {
    std::lock_guard lock(failuresMutex_);
    failures_.push_back(failure);
    machine.requestBreak();
}

void Session::onFrame(ShowRun& show, int64_t frame) {
    pc::Machine& machine = show.machine();
    if (sound_) sound_->renderUntil(machine.now());
    if (frameLog_ && !frameLog_->write(show.frameLogLine())) {
        // A reader that has taken what it wanted is no failure: the run
        // ends there, its other outputs finished.
        readerGone_ = frameLog_->file().readerGone();
        if (readerGone_)
            machine.requestBreak();
        else
            lose(machine, frameLog_->file().failure());
        frameLog_.reset();
    }
    try {
        if (pngFrames_) pngFrames_->add(machine, frame);
    } catch (const std::runtime_error& e) {
        lose(machine, e);
        pngFrames_.reset();
    }
    // The sound made so far goes in with the frame, so the two streams
    // reach ffmpeg side by side (a failure on the way drops the video).
    if (videoSound_.wanted) passSoundToVideo(machine);
    if (video_) {
        try {
            if (video_) video_->addFrame(machine, frame);
        } catch (const std::runtime_error& e) {
            lose(machine, e);
            video_.reset();
        }
    }
    if (progress_) progress_->onFrame(frame, show.waitsForScriptedEsc());
    try {
        frontEnd_->showEscNotice(show.showsEscNotice());
        frontEnd_->present(machine, frame);
    } catch (const std::runtime_error& e) {
        lose(machine, e);
    }
}

void Session::onScene(ShowRun& show, std::string_view name) {
    pc::Machine& machine = show.machine();
    if (video_) video_->addChapter(name);
    if (progress_) progress_->onScene(name, machine.frame());
    frontEnd_->marker(machine, name);
}

void Session::finish(pc::Machine& machine) {
    if (sound_) sound_->finish(machine.now());
    if (videoSound_.wanted) passSoundToVideo(machine);
    if (wavLost_) wav_.reset();
    std::vector<std::string> failures = failures_;
    auto commit = [&](auto&& commitOutput) {
        try {
            commitOutput();
        } catch (const std::runtime_error& e) {
            failures.push_back(e.what());
        }
    };
    // What was written, in the order of --help: frame log, PNG frames, WAV,
    // VGM, video.
    std::string written[5];
    auto commitAs = [&](int slot, const std::string& name, auto&& commitOutput) {
        size_t before = failures.size();
        commit(commitOutput);
        if (failures.size() == before) written[slot] = name;
    };
    if (wav_) commitAs(2, names_.wav, [&] { wav_->commit(); });
    if (vgm_) commitAs(3, names_.vgm, [&] { vgm_->commit(machine.now()); });
    // A break leaves the video to be closed, which takes a moment.
    if (video_ && progress_ && machine.breakRequested())
        progress_->say("finishing the video" + Ellipsis());
    if (video_) commitAs(4, names_.video, [&] { video_->finish(); });
    frontEnd_->finish(machine);
    if (frameLog_)
        commitAs(0, names_.frameLog == "-" ? "the frame log on standard output" : names_.frameLog,
                 [&] { frameLog_->file().commit(); });
    if (pngFrames_)
        commitAs(1, std::to_string(pngFrames_->taken()) + " PNG frames in " + names_.pngDir,
                 [&] { pngFrames_->finish(); });
    std::vector<std::string> summary;
    for (const std::string& name : written)
        if (!name.empty()) summary.push_back(name);
    if (progress_)
        progress_->end(failures.empty() ? summary : std::vector<std::string>{},
                       machine.breakRequested() && !readerGone_);
    // A selection past the show's end is most likely a mistyped number.
    if (pngFrames_ && pngFrames_->taken() == 0 && failures.empty())
        std::fprintf(stderr,
                     "frostnight: warning: --png-frames %s chose no frame of the run, which "
                     "ended at frame %lld\n",
                     names_.pngFrames.c_str(), static_cast<long long>(machine.frame()));
    if (failures.empty()) return;
    std::string message;
    for (const std::string& failure : failures) message += (message.empty() ? "" : "; ") + failure;
    throw Error(OutputExitCode, message);
}

void Session::abandon(pc::Machine& machine) {
    sound_.reset();
    wav_.reset();
    vgm_.reset();
    video_.reset();
    if (progress_) progress_->end({}, false);
    frontEnd_->finish(machine);
    frameLog_.reset();
    pngFrames_.reset();
}

int Run(const Options& options) {
    ShowRun show(ShowSettingsOf(options));
    // Made before the session, so that the session (whose sound thread
    // plays through it) ends first.
    std::unique_ptr<FrontEnd> frontEnd;
    Session session(options);
    pc::Machine& machine = show.machine();
    // A frame log on standard output has it to itself; the prompt moves to
    // standard error.
    if (options.headless)
        frontEnd =
            std::make_unique<HeadlessFrontEnd>(machine, options.frameLog == "-" ? stderr : stdout);
    else
        frontEnd = std::make_unique<WindowFrontEnd>(
            machine,
            WindowSettings{options.scale, options.integerScale, options.fullscreen, options.sound});
    session.attach(show, *frontEnd);
    BreakSignals signals(machine);
    int exitCode = show.run();
    if (exitCode == InputErrorExitCode) {
        // The prompt's error is on the emulated text screen, which the
        // window keeps up a while; standard error gets it too, unless it is
        // already there (headless, on the same terminal).
        if (!frontEnd->consoleOnStandardError())
            std::fprintf(stderr, "frostnight: %s\n", machine.inputError().c_str());
        frontEnd->showInputError(machine);
        session.abandon(machine);
        return exitCode;
    }
    session.finish(machine);
    if (machine.runLimitReached()) {
        std::fprintf(stderr,
                     "frostnight: the run was ended after %lld hours, the longest a run lasts\n",
                     static_cast<long long>(pc::LongestRunSeconds / 3600));
        return OutputExitCode;
    }
    // The viewer who closes the window or quits ends it as a player ends,
    // with 0; a signal is a break (130), also one that comes once the show
    // has ended, which still cuts the outputs' finish short (the video's
    // chapters).
    if (frontEnd->viewerQuit() && !signals.received()) return EndExitCode;
    if (session.readerGone() && !signals.received()) return ReaderGoneExitCode;
    return machine.breakRequested() ? UserBreakExitCode : exitCode;
}

} // namespace host
