#include "show_run.h"

#include <utility>
#include <vector>

#include "driver/scene_list.h"
#include "exit_codes.h"
#include "local_time.h"
#include "scenes/scenes.h"

namespace host {

ShowRun::ShowRun(const ShowSettings& settings) {
    CheckCard(settings.card);
    std::vector<ScriptedKey> script;
    if (!settings.keys.empty()) script = ParseKeyScript(settings.keys);
    std::vector<uint8_t> message = CardScrollText(settings.card);
    messageFrames_ = ScrollerMessageFrames(message.data());
    std::optional<ScriptedKey> standIn;
    if (settings.unattended) standIn = ParseKeyScript(HeadlessKeyScript(message.data()))[0];
    if (!script.empty() || standIn) keys_.emplace(std::move(script), standIn);
    if (settings.answer) answer_.emplace(machine_, std::to_string(*settings.answer));
    machine_.setStartTimeOfDay(LocalTimeOfDay());
    machine_.setRandomSeed(settings.seed);
    machine_.setProgramPatches(CardPatches(settings.card));
    machine_.setObserver(this);
}

int ShowRun::run(void (*load)()) {
    // An answer given in advance stands in for whatever input the front
    // end reads the prompt from.
    if (answer_) machine_.console().setInput(&*answer_);
    // The program starts from a DOS prompt, which shows the command typed.
    machine_.typeCommand("frostnight");
    int exitCode = machine_.run(load, DemoMain);
    if (exitCode != UserBreakExitCode) machine_.showFinalFrame();
    return exitCode;
}

const std::string& ShowRun::frameLogLine() {
    if (lineFrame_ != frame_) {
        line_ = lines_.line(machine_, frame_, scene_);
        lineFrame_ = frame_;
    }
    return line_;
}

void ShowRun::onRetrace(pc::Machine& machine, int64_t frame) {
    frame_ = frame;
    // Keys that find the BIOS buffer full (15 keys) wait for the frames
    // after, in their order.
    if (keys_)
        for (uint8_t code : keys_->keysFor(frame)) waitingKeys_.push_back(code);
    while (!waitingKeys_.empty() && machine.keyboard().push(waitingKeys_.front()))
        waitingKeys_.pop_front();
    if (watcher_) watcher_->onFrame(*this, frame);
}

bool ShowRun::waitingForEsc() const {
    return escWaitFrom_ && frame_ >= *escWaitFrom_ &&
           machine_.keyboard().escapesRead() == escapesBefore_;
}

bool ShowRun::waitsForScriptedEsc() const {
    return inEscScene_ && keys_ && keys_->gaveUpStandIn() &&
           machine_.keyboard().escapesRead() == escapesBefore_;
}

bool ShowRun::showsEscNotice() const {
    if (!waitingForEsc()) return false;
    auto frames = [](double seconds) { return int64_t(seconds * pc::FramesPerSecond); };
    return (frame_ - *escWaitFrom_) % frames(EscNoticeRepeatSeconds) < frames(EscNoticeSeconds);
}

void ShowRun::onMarker(pc::Machine& machine, std::string_view name) {
    scene_ = std::string(name);
    // The wait begins where a headless run presses its Esc: once the
    // whole message has scrolled past.
    escWaitFrom_.reset();
    inEscScene_ = WaitsForEsc(name);
    if (inEscScene_) escWaitFrom_ = machine.frame() + messageFrames_;
    escapesBefore_ = machine.keyboard().escapesRead();
    if (keys_) keys_->onMarker(name, machine.frame());
    if (watcher_) watcher_->onScene(*this, name);
}

} // namespace host
