#include "session.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string>

#include "driver/driver.h"
#include "error.h"
#include "given_answer.h"
#include "headless.h"
#include "signals.h"
#include "window.h"

namespace host {

Session::Session(const Options& options) {
    // Headless, nobody is there to end the scroller: Esc is pressed once its
    // message has scrolled past, unless the script presses keys there.
    std::vector<ScriptedKey> script;
    if (!options.keys.empty()) script = ParseKeyScript(options.keys);
    std::optional<ScriptedKey> standIn;
    if (options.headless) standIn = ParseKeyScript(HeadlessKeyScript())[0];
    if (!script.empty() || standIn) keys_.emplace(std::move(script), standIn);
    try {
        if (!options.frameLog.empty()) frameLog_ = std::make_unique<FrameLog>(options.frameLog);
        if (!options.wav.empty())
            wav_ = std::make_unique<WavFile>(options.wav, SoundPath::OutputRate);
        if (!options.vgm.empty()) vgm_ = std::make_unique<VgmFile>(options.vgm);
    } catch (const Error& e) {
        throw Error{UsageExitCode, e.what()};
    }
    if (!options.pngDir.empty()) {
        struct stat info {};
        if (stat(options.pngDir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            throw Error{UsageExitCode, "the PNG folder " + options.pngDir + " does not exist"};
        pngFrames_.emplace(options.pngFrames);
        pngDir_ = options.pngDir;
    }
    if (!options.video.empty()) {
        video_ = std::make_unique<VideoFile>(options.video);
        progress_ = std::make_unique<ProgressLine>();
    }
}

void Session::attach(pc::Machine& machine, FrontEnd& frontEnd) {
    frontEnd_ = &frontEnd;
    pc::Opl2& chip = machine.opl();
    if (vgm_)
        chip.setWriteSink(
            [this](pc::Time time, uint8_t reg, uint8_t value) { vgm_->write(time, reg, value); });
    if (!wav_ && !video_ && !frontEnd.playsSound()) return;
    sound_ = std::make_unique<SoundPath>([this](const int16_t* samples, size_t count) {
        if (wav_) wav_->write(samples, count);
        if (video_) video_->addSound(samples, count);
        if (frontEnd_->playsSound()) frontEnd_->play(samples, count);
    });
    chip.setSampleSink(
        [this](const int16_t* samples, size_t count) { sound_->feed(samples, count); });
}

void Session::onRetrace(pc::Machine& machine, int64_t frame) {
    if (keys_)
        for (uint8_t code : keys_->keysFor(frame)) machine.keyboard().push(code);
    if (frameLog_) frameLog_->write(machine, frame, marker_);
    if (pngFrames_ && pngFrames_->contains(frame))
        WriteFramePng(FramePngPath(pngDir_, frame), machine, frame);
    if (video_) {
        // The sound up to this frame goes in with it, so the two streams
        // reach ffmpeg side by side.
        machine.opl().renderUntil(machine.now());
        video_->addFrame(machine, frame);
        progress_->onFrame(frame);
    }
    frontEnd_->present(machine, frame);
}

void Session::onMarker(pc::Machine& machine, std::string_view name) {
    marker_ = std::string(name);
    if (keys_) keys_->onMarker(name, machine.frame());
    if (video_) {
        video_->addChapter(name);
        progress_->onScene(name, machine.frame());
    }
    frontEnd_->marker(machine, name);
}

void Session::finish(pc::Machine& machine) {
    std::string failures;
    auto close = [&](auto&& closeOutput) {
        try {
            closeOutput();
        } catch (const Error& e) {
            failures += (failures.empty() ? "" : "; ") + std::string(e.what());
        }
    };
    machine.opl().renderUntil(machine.now());
    if (sound_) sound_->finish(machine.now());
    if (wav_) close([&] { wav_->close(); });
    if (vgm_) close([&] { vgm_->close(machine.now()); });
    if (video_) {
        progress_->end();
        close([&] { video_->finish(); });
    }
    frontEnd_->finish(machine);
    if (frameLog_) close([&] { frameLog_->close(); });
    if (!failures.empty()) throw Error(OutputExitCode, failures);
}

namespace {

uint32_t LocalTimeOfDay() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return uint32_t((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 100);
}

} // namespace

int Run(const Options& options) {
    pc::Machine machine;
    machine.setStartTimeOfDay(LocalTimeOfDay());
    machine.setRandomSeed(options.seed);
    Session session(options);
    std::unique_ptr<FrontEnd> frontEnd;
    if (options.headless)
        frontEnd = std::make_unique<HeadlessFrontEnd>(machine);
    else
        frontEnd = std::make_unique<WindowFrontEnd>(
            machine,
            WindowSettings{options.scale, options.integerScale, options.fullscreen, options.sound});
    // An answer on the command line stands in for whatever input the front
    // end reads the prompt from.
    std::optional<GivenAnswer> answer;
    if (options.detail) {
        answer.emplace(machine, std::to_string(*options.detail));
        machine.console().setInput(&*answer);
    }
    session.attach(machine, *frontEnd);
    machine.setObserver(&session);
    // The program starts from a DOS prompt, which shows the command typed.
    machine.console().write("C:\\>frostnight");
    machine.console().endLine();
    BreakSignals signals(machine);
    int exitCode = 0;
    try {
        DemoMain();
    } catch (const pc::ProgramEnded& end) {
        exitCode = end.exitCode;
    }
    // The prompt's error is on the emulated screen (and, headless, on
    // standard output); a window closes with it, so the terminal gets it too.
    if (exitCode == pc::InputErrorExitCode)
        std::fprintf(stderr, "frostnight: %s\n", machine.inputError().c_str());
    if (exitCode != pc::UserBreakExitCode) machine.showFinalFrame();
    session.finish(machine);
    if (machine.runLimitReached()) {
        std::fprintf(stderr,
                     "frostnight: the run was ended after %lld hours, the longest a run lasts\n",
                     static_cast<long long>(pc::LongestRunSeconds / 3600));
        return FailedRunExitCode;
    }
    return exitCode;
}

} // namespace host
