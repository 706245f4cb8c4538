// What the compiled show asks of the page around it (library.js). Each call
// comes from inside the machine's flow. Without a page (the Node build used
// by the checks) they do nothing and the show runs flat out.
#pragma once

#include <cstdint>

extern "C" {

// What the page wants at a retrace: any of these bits.
enum PageWants { WantsPicture = 1, WantsSound = 2, WantsWait = 4 };

// What the show waits for at a frame: any of these bits.
enum EscState { WaitingForEsc = 1, ShowsEscNotice = 2 };

// Frame `frame` begins, `seconds` of virtual time into the run; `changed`
// says whether its picture differs from the frame before, `esc` whether the
// show waits for Esc and says so on the picture (EscState bits).
// WantsPicture keeps its picture, which the page fetches when it draws it
// (fn_picture).
int web_frame(int frame, double seconds, bool changed, int esc);
// The chip's samples at 49716 Hz since the last call.
void web_sound(const int16_t* samples, int count);
// A scene has begun.
void web_scene(const char* name);
// Suspends the show until the page lets it go on (pacing, pause, hidden tab).
void web_wait();
}
