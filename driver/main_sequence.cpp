// The main sequence of the show, from the detail prompt to the exit.
#include "driver/driver.h"
#include "music/music.h"
#include "scenes/scenes.h"
#include "vga/video.h"

pc::InterruptHandler OldTimerVector;
uint16_t SavedSongPos;

namespace {

// DOS calls this on a user break before it ends the program: neither the
// timer hook nor a sounding note may outlive the program.
void OnUserBreak() {
    if (OldTimerVector) pc::SetInterruptVector(pc::TimerTickVector, OldTimerVector);
    MusicSilence();
}

} // namespace

// A real PC ignores writes to the debug port; the front ends use the names
// for progress, key scripts and chapters.
void Announce(const char* scene) {
    for (const char* c = scene; *c; ++c) pc::PortOut(pc::DebugPort, uint8_t(*c));
    pc::PortOut(pc::DebugPort, '\n');
}

void DemoMain() {
    pc::SetInterruptVector(pc::BreakVector, OnUserBreak);
    SelectDetailLevel();
    StartSongA();
    pc::SetVideoMode(pc::GraphicsMode);
    StageAssets();
    HookSongA();
    TitleSequence();
    SwitchToSongB(true);
    Announce("scroller");
    ScrollerScene();
    FadeOutWithPolledMusic();
    SwitchBackToSongA();
    Announce("sprite-bounce");
    SpriteBounceScene();
    FadeOutWithMusic();
    SwitchToSongB(false);
    Announce("checker-balls");
    CheckerBallsScene();
    SwitchBackToSongA();
    Announce("equalizer");
    EqualizerScene();
    Announce("credits");
    CreditsScene();
    StopMusic();
    pc::SetVideoMode(pc::StartupVideoMode());
    ExpandTextScreen();
    pc::Terminate(0);
}
