// The main sequence of the show, from the detail prompt to the exit.
#include "driver/driver.h"
#include "driver/scene_list.h"
#include "music/music.h"
#include "scenes/scenes.h"
#include "vga/video.h"

uint16_t SavedSongPos;

namespace {

// DOS calls this on a user break before it ends the program: neither the
// timer hook nor a sounding note may outlive the program.
void OnUserBreak() {
    if (OldTimerVector) pc::SetInterruptVector(pc::TimerTickVector, OldTimerVector);
    MusicSilence();
}

} // namespace

void DemoMain() {
    pc::SetInterruptVector(pc::BreakVector, OnUserBreak);
    SelectDetailLevel();
    StartSongA();
    pc::SetVideoMode(pc::GraphicsMode);
    StageAssets();
    HookSongA();
    TitleSequence();
    SwitchToSongB(true);
    Announce(ShowScene::Scroller);
    ScrollerScene();
    FadeOutWithPolledMusic();
    SwitchBackToSongA();
    Announce(ShowScene::SpriteBounce);
    SpriteBounceScene();
    FadeOutWithMusic();
    SwitchToSongB(false);
    Announce(ShowScene::CheckerBalls);
    CheckerBallsScene();
    SwitchBackToSongA();
    Announce(ShowScene::Equalizer);
    EqualizerScene();
    Announce(ShowScene::Credits);
    CreditsScene();
    StopMusic();
    pc::SetVideoMode(pc::StartupVideoMode());
    ExpandTextScreen();
    pc::Terminate(0);
}
