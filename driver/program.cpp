// Loading the program: every global of the system takes the value it has
// in the program's image, before the program runs. The scenes' own
// file-local state is set by each scene as it starts.
#include <cstring>

#include "driver/driver.h"
#include "music/music.h"
#include "scenes/scenes.h"
#include "vga/video.h"

namespace {

template <typename T> void Clear(T& global) {
    std::memset(&global, 0, sizeof global);
}

// A table whose values the program's image holds.
template <size_t N> void Fill(uint8_t (&global)[N], const uint8_t (&image)[N]) {
    std::memcpy(global, image, N);
}

} // namespace

void LoadProgram() {
    DetailLevel = 0;
    OldTimerVector = nullptr;
    SavedSongPos = 0;
    Clear(TargetRed);
    Clear(TargetGreen);
    Clear(TargetBlue);
    Clear(LogoImage);
    Clear(Tracks);
    SongPos = 0;
    SongEnded = 0;
    FinaleFlag = 0;
    Clear(SwayTable);
    SnowEscape = 0;
    Clear(SkySpans);
    Fill(ScrollText, assets::ScrollText);
    ScrollEscape = 0;
    Clear(ScrollAlphabet);
    Clear(SpritePalette);
    Clear(LogoPalette);
    Clear(SineTable);
    MixLevel = 0;
    swingAngle = 0;
    bobAngle = 0;
    Clear(StripeLevel);
    Clear(Ridge);
    Clear(RidgeScaled);
    Clear(BarTile);
    Fill(CreditsText, assets::CreditsText);
    GlowLevel = 0;
}
