// Where the credits scene puts its images and its text, and how it splits
// the palette between them: the facts that the scene uses and the credits
// art is painted to fit.
#pragma once

#include <cstdint>

// The images use entries 0 to CreditsImageColours - 1. A text pixel flips
// bit 7 (CreditsTextMark) of the pixel under it; the upper entries are the
// images' colours pulled toward the glow's colour.
constexpr int CreditsImageColours = 128;
constexpr uint8_t CreditsTextMark = 0x80;
constexpr int CreditsGlowRed = 63, CreditsGlowGreen = 10, CreditsGlowBlue = 10;

// The images' top-left corners on the screen; the arm's frames lie over the
// figure.
constexpr int CreditsCandleLeft = 100, CreditsCandleTop = 73;
constexpr int CreditsFigureLeft = 159, CreditsFigureTop = 101;
constexpr int CreditsArmLeft = 151, CreditsArmTop = 101;
constexpr int CreditsFlameLeft = 98, CreditsFlameTop = 48;

// The text: three lines a page, each centred on CreditsTextCentre, the
// first at row CreditsTextTop and the next CreditsLineSpacing rows lower;
// a space is CreditsSpaceWidth columns wide.
constexpr int CreditsLinesPerPage = 3;
constexpr int CreditsTextCentre = 160;
constexpr int CreditsTextTop = 67, CreditsLineSpacing = 22;
constexpr int CreditsSpaceWidth = 15;
