// The demo driver: the detail prompt, the text-screen effects and the main
// sequence of the show.
#pragma once

#include <cstdint>

#include "pc/pc.h"

extern uint8_t DetailLevel;
extern pc::InterruptHandler OldTimerVector;
extern uint16_t SavedSongPos;

void SelectDetailLevel();
void CollapseTextScreen();
void ExpandTextScreen();

// The program: runs the whole show and ends through DOS with its exit code.
[[noreturn]] void DemoMain();
