// The music's moves between the scenes. Song A plays only from the timer
// tick and song B only from the scenes' polled steps, so the hook is off
// whenever song B is loaded, and the chip is reprogrammed at every switch.
#include "driver/driver.h"
#include "music/music.h"

namespace {

void Unhook() {
    pc::SetInterruptVector(pc::TimerTickVector, OldTimerVector);
}

void Hook() {
    pc::SetInterruptVector(pc::TimerTickVector, MusicTimerTick);
}

} // namespace

void StartSongA() {
    SetupInstruments();
    LoadSongA();
}

void HookSongA() {
    OldTimerVector = pc::GetInterruptVector(pc::TimerTickVector);
    Hook();
}

// The first time, song A's position is saved while the tick still plays:
// one whole-word read. Both returns to song A resume from it.
void SwitchToSongB(bool firstTime) {
    if (firstTime) SavedSongPos = SongPos;
    Unhook();
    MusicSilence();
    LoadSongB();
    SetupInstruments();
}

// Hooked last, so that the first tick already plays from the saved
// position, at volume 0; the scene that follows raises the volume.
void SwitchBackToSongA() {
    MusicSilence();
    LoadSongA();
    SetupInstruments();
    SetMusicVolume(0);
    SongPos = SavedSongPos;
    Hook();
}

// Writes the old vector back even where the credits scene already did.
void StopMusic() {
    Unhook();
    MusicSilence();
}
