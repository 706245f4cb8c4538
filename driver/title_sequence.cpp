// The title sequence: the day picture with snow and nightfall, the night
// picture with the logo rising through its sky, then the moon, the greeting
// and the sleigh. Between the scenes the driver does its own picture work:
// it blacks out colours before a picture is decoded, clears the night sky
// for the logo and brings the stars back afterwards.
#include <cstring>

#include "assets.h"
#include "driver/driver.h"
#include "driver/scene_list.h"
#include "scenes/scenes.h"
#include "vga/video.h"

namespace {

constexpr uint8_t FadeSteps = 63;
constexpr uint8_t StarsFirst = NightSkyFirst;
constexpr uint8_t StarsLast = NightSkyLast;
constexpr uint8_t SkyClearFirst = NightSkyClearedFirst;
constexpr uint16_t SkyClearLast = NightSkyLastByte;

void ShowDayPicture() {
    LoadTargetPalette();
    BlackOutColors(0, 255);
    DecodePicture();
    FadeIn(FadeSteps, 0, 255);
}

// The night picture appears under the palette that nightfall left: only the
// star colours are blacked out first, the landscape stays dimmed.
void ShowNightPicture() {
    BlackOutColors(StarsFirst, StarsLast);
    std::memcpy(WorkBuffer, assets::NightPicture, sizeof assets::NightPicture);
    DecodePicture();
    LoadTargetPalette();
}

} // namespace

// Keeps rows 0 to 124 in ScreenCopy (over the blob, no longer needed) and
// leaves the sky plain colour 0 for the logo to rise through.
void ClearSky() {
    std::memcpy(ScreenCopy, Screen, ScreenCopySize);
    for (uint16_t i = 0; i <= SkyClearLast; ++i)
        if (Screen[i] >= SkyClearFirst && Screen[i] <= StarsLast) Screen[i] = 0;
}

// Every pixel still 0 takes the copy's value: the stars come back around
// and through the logo's background, still black until the fade.
void RestoreSky() {
    for (uint16_t i = 0; i < ScreenCopySize; ++i)
        if (Screen[i] == 0) Screen[i] = ScreenCopy[i];
}

void TitleSequence() {
    ShowDayPicture();
    Announce(ShowScene::Snowfall);
    SnowfallScene(uint8_t(DetailLevel * 30));
    Announce(ShowScene::Nightfall);
    NightfallScene();
    ShowNightPicture();
    ClearSky();
    Announce(ShowScene::LogoRise);
    LogoRiseScene();
    RestoreSky();
    FadeIn(FadeSteps, StarsFirst, StarsLast);
    Announce(ShowScene::Moonrise);
    MoonriseScene();
    Announce(ShowScene::Lettering);
    LetteringRevealScene();
    Announce(ShowScene::Sleigh);
    SleighScene();
}
