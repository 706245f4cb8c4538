// The picture blobs: staging of the start-up assets, the run-length
// decoder and the target palette that the fades aim at.
#include <algorithm>
#include <cstring>

#include "assets.h"
#include "vga/video.h"

uint8_t TargetRed[256];
uint8_t TargetGreen[256];
uint8_t TargetBlue[256];
uint8_t LogoImage[LogoImageSize];

namespace {

constexpr uint16_t PaletteBytes = 768;
constexpr uint8_t RunFlag = 192;
constexpr uint8_t RunCountMask = 63;

} // namespace

// What the title sequence keeps in WorkBuffer from offset 0 (the picture
// blobs, then the copy of the screen's rows 0 to 124) ends before the
// sleigh frames and the moon, which end before the lettering.
static_assert(sizeof assets::DayPicture <= assets::SleighFramesAndMoonImageInWorkBuffer);
static_assert(sizeof assets::NightPicture <= assets::SleighFramesAndMoonImageInWorkBuffer);
static_assert(ScreenCopySize <= assets::SleighFramesAndMoonImageInWorkBuffer);
static_assert(assets::SleighFramesAndMoonImageInWorkBuffer +
                  sizeof assets::SleighFramesAndMoonImage <=
              assets::LetteringImageInWorkBuffer);

// The logo goes to the data segment; the day picture and the title scenes'
// images go to where the driver and the scenes expect them in WorkBuffer.
void StageAssets() {
    std::memcpy(LogoImage, assets::LogoImage, sizeof LogoImage);
    std::memcpy(WorkBuffer, assets::DayPicture, sizeof assets::DayPicture);
    std::memcpy(WorkBuffer + assets::SleighFramesAndMoonImageInWorkBuffer,
                assets::SleighFramesAndMoonImage, sizeof assets::SleighFramesAndMoonImage);
    std::memcpy(WorkBuffer + assets::LetteringImageInWorkBuffer, assets::LetteringImage,
                sizeof assets::LetteringImage);
}

// Decodes the blob at WorkBuffer offset 0 onto the screen. A run that would
// pass the end of the screen is cut there, so a malformed blob never writes
// outside the frame buffer. The source offset is 16-bit like every offset
// into WorkBuffer.
void DecodePicture() {
    uint16_t s = PaletteBytes;
    uint16_t d = 0;
    while (d < ScreenBytes) {
        uint8_t c = WorkBuffer[s++];
        if (c >= RunFlag) {
            uint16_t count = std::min<uint16_t>(c & RunCountMask, ScreenBytes - d);
            std::memset(Screen + d, WorkBuffer[s++], count);
            d += count;
        } else {
            Screen[d++] = c;
        }
    }
}

void LoadTargetPalette() {
    for (int i = 0; i < 256; ++i) {
        TargetRed[i] = WorkBuffer[3 * i];
        TargetGreen[i] = WorkBuffer[3 * i + 1];
        TargetBlue[i] = WorkBuffer[3 * i + 2];
    }
}
