#include "session.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "driver/driver.h"
#include "headless.h"
#include "signals.h"
#include "window.h"

namespace host {

Session::Session(const Options& options) {
    if (!options.keys.empty()) keys_.emplace(ParseKeyScript(options.keys));
    if (!options.frameLog.empty()) {
        try {
            frameLog_ = std::make_unique<FrameLog>(options.frameLog);
        } catch (const std::runtime_error& e) {
            throw StartError{e.what()};
        }
    }
    if (!options.pngDir.empty()) {
        struct stat info {};
        if (stat(options.pngDir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            throw StartError{"the PNG folder " + options.pngDir + " does not exist"};
        pngFrames_.emplace(options.pngFrames);
        pngDir_ = options.pngDir;
    }
}

void Session::onRetrace(pc::Machine& machine, int64_t frame) {
    if (keys_)
        for (uint8_t code : keys_->keysFor(frame)) machine.keyboard().push(code);
    if (frameLog_) frameLog_->write(machine, frame, marker_);
    if (pngFrames_ && pngFrames_->contains(frame))
        WriteFramePng(FramePngPath(pngDir_, frame), machine, frame);
    frontEnd_->present(machine, frame);
}

void Session::onMarker(pc::Machine& machine, std::string_view name) {
    marker_ = std::string(name);
    if (keys_) keys_->onMarker(name, machine.frame());
    frontEnd_->marker(machine, name);
}

void Session::finish(pc::Machine& machine) {
    frontEnd_->finish(machine);
    if (frameLog_) frameLog_->close();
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
        frontEnd = std::make_unique<WindowFrontEnd>(machine);
    session.attach(*frontEnd);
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
    if (exitCode != pc::UserBreakExitCode) machine.showFinalFrame();
    session.finish(machine);
    return exitCode;
}

} // namespace host
