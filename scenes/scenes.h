// The eleven scenes of the show, in the order the driver calls them.
#pragma once

#include <cstdint>

void SnowfallScene(uint8_t count);
void NightfallScene();
void LogoRiseScene();
void MoonriseScene();
void LetteringRevealScene();
void SleighScene();
void ScrollerScene();
void SpriteBounceScene();
void CheckerBallsScene();
void EqualizerScene();
void CreditsScene();
