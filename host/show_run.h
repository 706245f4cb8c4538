// One run of the show on the emulated PC, as every front end starts it (the
// window, the headless run, the web edition, the web checks' reference run,
// the show benchmark): the machine set up, the DOS command line typed, the
// scripted keys pressed at their frames, each scene's start and each
// frame's log line handed to whoever watches, and the program run through
// pc::Machine::run(LoadProgram, DemoMain) up to the frame it ends on.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "card.h"
#include "driver/driver.h"
#include "frame_log.h"
#include "given_answer.h"
#include "keyscript.h"
#include "pc/machine.h"

namespace host {

class ShowRun;

// What the one who started a show sees of it.
class ShowWatcher {
  public:
    virtual ~ShowWatcher() = default;
    // Frame `frame` is shown; the scripted keys due at it are pressed.
    virtual void onFrame(ShowRun& show, int64_t frame) = 0;
    // A scene has begun.
    virtual void onScene(ShowRun&, std::string_view) {}
};

struct ShowSettings {
    std::optional<uint32_t> seed;  // nothing: the random generator takes the time of day
    std::string keys;              // a key script as --keys takes it; empty: none
    std::optional<int32_t> answer; // the prompt's answer, given in advance
    // Nobody is there to end the scroller: Esc is pressed in it once its
    // message has scrolled past, unless the script presses a key there.
    bool unattended = false;
    Card card; // the viewer's greeting and names, laid over the program's texts
};

class ShowRun : public pc::MachineObserver {
  public:
    // Throws Error (exit 2) for a malformed key script or a card that the
    // fonts cannot show.
    explicit ShowRun(const ShowSettings& settings);

    pc::Machine& machine() { return machine_; }
    void watch(ShowWatcher* watcher) { watcher_ = watcher; }

    // Types the command at the DOS prompt and runs the program to its end;
    // unless it was broken off, the monitor then shows the frame it ended
    // on. `load` gives the program's globals their values (LoadProgram, as
    // DOS loads it). Returns the program's exit code.
    int run(void (*load)() = LoadProgram);

    // The latest scene's name, empty before the first.
    const std::string& scene() const { return scene_; }
    // The frame log's line of the frame being shown, without its line end
    // (made once per frame, when first asked for).
    const std::string& frameLogLine();

    // The scene that runs until Esc (the scroller) has shown its whole
    // message once and has read no Esc since it began: the show waits for
    // the viewer.
    bool waitingForEsc() const;
    // Whether the picture says so now ("Esc to go on", over the picture in
    // the window and on the page, never in the recorded frames): for
    // EscNoticeSeconds from the moment the wait begins, and again every
    // EscNoticeRepeatSeconds while it lasts. Counted in frames, so the
    // window and the page show it at the same frames.
    bool showsEscNotice() const;
    static constexpr const char* EscNotice = "Esc to go on";
    // A run with nobody watching in the scene that runs until Esc, whose
    // Esc the key script took over (it presses a key there): the scene
    // lasts as long as the script makes it, which no estimate can tell.
    bool waitsForScriptedEsc() const;
    static constexpr double EscNoticeSeconds = 5;
    static constexpr double EscNoticeRepeatSeconds = 30;

    void onRetrace(pc::Machine& machine, int64_t frame) override;
    void onMarker(pc::Machine& machine, std::string_view name) override;

  private:
    pc::Machine machine_;
    std::optional<KeyScheduler> keys_;
    std::deque<uint8_t> waitingKeys_; // due, but the BIOS buffer was full
    std::optional<GivenAnswer> answer_;
    ShowWatcher* watcher_ = nullptr;
    std::string scene_;
    FrameLogLines lines_;
    int64_t frame_ = 0; // the frame being shown
    // In a scene that runs until Esc: the frame from which it waits for
    // one, and the Esc keys read before it began.
    std::optional<int64_t> escWaitFrom_;
    int messageFrames_ = 0; // the scroller's whole message, greeting or not
    bool inEscScene_ = false;
    int64_t escapesBefore_ = 0;
    int64_t lineFrame_ = -1; // the frame that line_ is of
    std::string line_;
};

} // namespace host
