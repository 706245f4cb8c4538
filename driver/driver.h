// The demo driver: the detail prompt, the text-screen effects and the main
// sequence of the show.
#pragma once

#include <cstdint>

extern uint8_t DetailLevel;
extern uint16_t SavedSongPos;

void SelectDetailLevel();
void CollapseTextScreen();
void ExpandTextScreen();

// The music's moves between the scenes: song A loaded and programmed before
// the graphics start, then played from the timer tick; the switches to song
// B (played by the scenes themselves) and back; the end of the music.
void StartSongA();
void HookSongA();
void SwitchToSongB(bool firstTime);
void SwitchBackToSongA();
void StopMusic();

// The title pictures and the six title scenes, song A playing from the tick.
void TitleSequence();
// The sky work around the logo scene: ClearSky keeps screen rows 0 to 124
// in ScreenCopy and clears the night sky for the logo; RestoreSky puts the
// copy back wherever those rows are still 0.
void ClearSky();
void RestoreSky();

// Sets every global of the system to its value in the program's image, as
// loading the program does: the front ends hand it with DemoMain to
// pc::Machine::run, tests call it before they run a part of the system on
// a fresh machine.
void LoadProgram();

// The program: runs the whole show and ends through DOS with its exit code.
[[noreturn]] void DemoMain();
