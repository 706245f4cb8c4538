// The text scroller: a band of blue stripes across screen rows 155 to 172,
// grown in from both edges, through which the message scrolls from right to
// left one pixel a frame, while the scene plays song B itself.
#include <cstdlib>
#include <cstring>

#include "assets.h"
#include "music/music.h"
#include "scenes/scenes.h"
#include "vga/video.h"

uint8_t ScrollText[ScrollTextSize];
uint8_t ScrollEscape = 0;
uint8_t ScrollAlphabet[assets::ScrollerGlyphsCount];

namespace {

// The wipe-in waits for a retrace every second column it draws.
constexpr int WipeInFrames = ScreenWidth / 2;
constexpr int BandTop = 155;
constexpr int BandRows = assets::ScrollerGlyphsHeight; // the glyphs fill the band
constexpr int LastColumn = ScreenWidth - 1;

// The font in WorkBuffer: its cells, row by row, then the widths.
constexpr int GlyphsOffset = assets::ScrollerGlyphsOffset;
constexpr int CellRowBytes = assets::ScrollerGlyphsWidth;
constexpr int CellBytes = CellRowBytes * assets::ScrollerGlyphsHeight;
constexpr int WidthsOffset = assets::ScrollerWidthsOffset;
constexpr int GapColumns = 19;

constexpr uint8_t NordicCapitals[3] = {143, 142, 153}; // A-ring, A-diaeresis, O-diaeresis
constexpr char Punctuation[4] = {'!', ':', ',', '.'};

} // namespace

void BuildScrollAlphabet() {
    int g = 0;
    for (char c = 'A'; c <= 'Z'; ++c) ScrollAlphabet[g++] = uint8_t(c);
    for (uint8_t c : NordicCapitals) ScrollAlphabet[g++] = c;
    for (char c : Punctuation) ScrollAlphabet[g++] = uint8_t(c);
    for (char c = '1'; c <= '9'; ++c) ScrollAlphabet[g++] = uint8_t(c);
    ScrollAlphabet[g++] = '0';
    ScrollAlphabet[g] = '\'';
}

namespace {

// The glyph number of a character, or -1 for one the font does not have.
int GlyphOf(uint8_t character) {
    for (int g = 0; g < assets::ScrollerGlyphsCount; ++g)
        if (ScrollAlphabet[g] == character) return g;
    return -1;
}

// A glyph of width w takes w columns and a gap; a character without a glyph
// is a wide gap.
int ColumnsOf(int glyph, const uint8_t* font) {
    return glyph < 0 ? GapColumns : font[WidthsOffset + glyph] + 1;
}

// The band's background: ten colours in vertical one-pixel stripes, each
// group of three rows shifted half a cycle against the one above.
uint8_t StripeColor(int y, int u) {
    return uint8_t((5 * (y / 3) + u) % 10 + 6);
}

uint8_t* BandRow(int y) {
    return Screen + (BandTop + y) * ScreenWidth;
}

// Entries 6 to 15 take blue levels with a dark notch between two bright
// flanks; stepping the phase moves the pattern by one entry.
void CycleStripes(int phase) {
    for (int p = 1; p <= 10; ++p)
        SetColor(uint8_t(5 + p), 0, 0, uint8_t(8 * std::abs(5 - (phase + p) % 10)));
}

// The even rows grow from the left edge, the odd ones from the right, two
// columns a frame, until they meet.
void WipeInBand() {
    for (int i = 0; i < ScreenWidth; ++i) {
        for (int y = 0; y < BandRows; ++y) {
            int x = y % 2 == 0 ? i : LastColumn - i;
            BandRow(y)[x] = StripeColor(y, x);
        }
        CycleStripes(i % 10);
        if (i % 2 == 0) WaitRetrace();
    }
}

void ScrollBand() {
    for (int y = 0; y < BandRows; ++y) std::memmove(BandRow(y), BandRow(y) + 1, LastColumn);
}

// The new right-hand column: the glyph's own pixels where it has ink (none
// in a gap column), the stripe of the current phase elsewhere, so that the
// stripes run on unbroken.
void DrawNewColumn(const uint8_t* glyphColumn, int phase) {
    for (int y = 0; y < BandRows; ++y) {
        uint8_t ink = glyphColumn ? glyphColumn[y * CellRowBytes] : 0;
        BandRow(y)[LastColumn] = ink != 0 ? ink : StripeColor(y, phase);
    }
}

} // namespace

void ScrollerScene() {
    std::memcpy(WorkBuffer, assets::ScrollerFont, sizeof assets::ScrollerFont);
    BuildScrollAlphabet();
    int textIndex = 0;
    int phase = 9;
    int tick = 0;
    WipeInBand();
    for (;;) {
        textIndex = textIndex + 1 > ScrollText[0] ? 1 : textIndex + 1;
        int glyph = GlyphOf(ScrollText[textIndex]);
        const uint8_t* cell = WorkBuffer + GlyphsOffset + glyph * CellBytes;
        int width = glyph < 0 ? 0 : WorkBuffer[WidthsOffset + glyph];
        int columns = ColumnsOf(glyph, WorkBuffer);
        for (int m = 0; m < columns; ++m) {
            CycleStripes(phase);
            phase = (phase + 1) % 10;
            tick = (tick + 1) % 4;
            ScrollBand();
            DrawNewColumn(m < width ? cell + m : nullptr, phase);
            WaitRetraceTicking(tick == 0);
            if (PollEscape()) ScrollEscape = 1;
            // After Esc the scene ends on the next frame whose phase is 0, 4 or 8.
            if (ScrollEscape == 1 && phase % 4 == 0) return;
        }
    }
}

// The wipe-in, a frame per column of the message, then a frame per screen
// column for the last one drawn at the right edge to leave at the left.
int ScrollerMessageFrames(const uint8_t* text) {
    BuildScrollAlphabet();
    int frames = WipeInFrames;
    for (int i = 1; i <= text[0]; ++i) frames += ColumnsOf(GlyphOf(text[i]), assets::ScrollerFont);
    return frames + ScreenWidth;
}
