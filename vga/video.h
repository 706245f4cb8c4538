// The VGA graphics core: the screen and scratch buffers, palette access,
// the retrace wait and the Esc poll; the picture blobs, their decoder and
// the target palette; the palette fades.
#pragma once

#include <cstdint>

#include "assets.h"
#include "pc/pc.h"

// The mode 13h screen: 320 x 200 pixels, one byte each, row after row.
constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 200;
constexpr int ScreenBytes = ScreenWidth * ScreenHeight;

// The mode 13h frame buffer and the two scratch areas at the top of
// conventional memory, each indexed with 16-bit offsets.
inline uint8_t* const Screen = pc::SegmentBase(0xA000);
inline uint8_t* const WorkBuffer = pc::SegmentBase(0x9000);
inline uint8_t* const StagingBuffer = pc::SegmentBase(0x8000);

// WorkBuffer bytes 0 to 39999 while they hold screen rows 0 to 124.
inline uint8_t* const ScreenCopy = WorkBuffer;
constexpr uint16_t ScreenCopySize = 40000;

constexpr uint8_t EscKey = 27;

void SetColor(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
// Sets entries first to last to black at once, without waiting for a retrace.
void BlackOutColors(uint8_t first, uint8_t last);
void ReadColor(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue);
void WaitRetrace();
bool PollEscape();

// Picture blobs and the target palette.
extern uint8_t TargetRed[256];
extern uint8_t TargetGreen[256];
extern uint8_t TargetBlue[256];
// The logo lettering, copied into the data segment at start-up.
constexpr uint16_t LogoImageSize = assets::LogoWidth * assets::LogoHeight;
extern uint8_t LogoImage[LogoImageSize];
void StageAssets();
void DecodePicture();
void LoadTargetPalette();

// Palette fades over a range of entries, steps + 1 frames each.
void FadeIn(uint8_t steps, uint8_t first, uint8_t last);
void FadeOut(int16_t steps, uint8_t first, uint8_t last);
