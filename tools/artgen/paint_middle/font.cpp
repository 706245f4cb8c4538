// The scroller's font: 44 glyphs of 18 rows in the ice-chrome ramp 116 to
// 127, built from rounded-square strokes so that every glyph has the same
// cap height and stroke weight, then shaded like polished ice: a chrome
// gradient from top to bottom, light from the upper left.
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "artlib.h"
#include "middle.h"
#include "shapes.h"

namespace middle {

namespace {

constexpr int CellWidth = 19, CellHeight = 18, GlyphCount = 44;
constexpr uint8_t Darkest = 116, Brightest = 127;

// The glyphs in the scroller's alphabet order, with their widths. Å, Ä and
// Ö stand as the letters a, b and o.
constexpr char Glyphs[GlyphCount + 1] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabo!:,.1234567890'";
constexpr std::array<int, GlyphCount> Widths = {
    18, 19, 17, 18, 18, 18, 18, 19, 6, 16, 16, 16, 19, 18, 17, 17, 17, 17, 18, 19, 17, 17,
    17, 17, 17, 17, 18, 18, 17, 6,  6, 7,  6,  9,  19, 18, 17, 19, 18, 19, 17, 18, 17, 7};

// The ice-chrome ramp shared with the title pictures (6-bit levels). Its
// first two entries are the steel rim: darker than the face, yet greyer and
// lighter than the band's darkest stripes, so it parts from every stripe.
constexpr std::array<art::Rgb6, 12> IceRamp = {{{14, 17, 27},
                                                {20, 24, 34},
                                                {10, 16, 30},
                                                {14, 23, 38},
                                                {19, 31, 45},
                                                {25, 39, 51},
                                                {32, 46, 56},
                                                {39, 52, 60},
                                                {46, 57, 62},
                                                {53, 61, 63},
                                                {59, 63, 63},
                                                {63, 63, 58}}};

constexpr double Stem = 5.0;  // width of vertical strokes
constexpr double Bar = 4.0;   // height of horizontal strokes
constexpr double Outer = 6.5; // radius of outer rounded corners
constexpr double Inner = 2.0; // radius of the counters' corners
constexpr double Slant = 5.4; // width of diagonal strokes

// The vertical frame of a letter: its top and bottom and the bar height;
// the middle bar sits at the centre.
struct Frame {
    double top, bottom, bar;
    double MidTop() const { return (top + bottom - bar) / 2; }
    double MidBottom() const { return (top + bottom + bar) / 2; }
};

void DrawO(ShapeCanvas& c, double w, Frame f, double radius = Outer) {
    c.RoundRect(0, f.top, w, f.bottom, radius, radius, radius, radius);
    c.RoundRect(Stem, f.top + f.bar, w - Stem, f.bottom - f.bar, Inner, Inner, Inner, Inner, false);
}

void DrawA(ShapeCanvas& c, double w, Frame f) {
    c.RoundRect(0, f.top, w, f.bottom, Outer, Outer, 0, 0);
    c.RoundRect(Stem, f.top + f.bar, w - Stem, f.MidTop(), Inner, Inner, 0, 0, false);
    c.Rect(Stem, f.MidBottom(), w - Stem, f.bottom + 1, false);
}

// Upper bowl of P and R, closed by the middle bar.
void DrawBowl(ShapeCanvas& c, double w, Frame f) {
    c.RoundRect(0, f.top, w, f.MidBottom(), 0, Outer, Outer, 0);
    c.RoundRect(Stem, f.top + f.bar, w - Stem, f.MidTop(), 0, Inner, Inner, 0, false);
    c.Rect(0, f.top, Stem, f.bottom);
}

// The two-turn shape of S (and of 2 and 5 mirrored or squared off): an upper
// hook open to the right and a lower hook open to the left.
void DrawTwoTurns(ShapeCanvas& c, double w, Frame f, bool mirrored, bool squareTop) {
    double r = Outer;
    auto x = [&](double u) { return mirrored ? w - u : u; };
    auto box = [&](double u0, double y0, double u1, double y1, double a, double b, double cc,
                   double d, bool ink) {
        // a..d are the radii of the left-top, right-top, right-bottom, left-bottom corners
        if (mirrored)
            c.RoundRect(w - u1, y0, w - u0, y1, b, a, d, cc, ink);
        else
            c.RoundRect(u0, y0, u1, y1, a, b, cc, d, ink);
    };
    double top = squareTop ? 0 : r;
    box(0, f.top, w, f.MidBottom(), top, top, 0, r, true);
    box(Stem, f.top + f.bar, w + 1, f.MidTop(), squareTop ? 0 : Inner, 0, 0, Inner, false);
    box(0, f.MidTop(), w, f.bottom, 0, r, r, r * 0.6, true);
    box(-1, f.MidBottom(), w - Stem, f.bottom - f.bar, 0, Inner, Inner, 0, false);
    // a clean left (right) edge for the middle bar where the upper hook ends
    box(-1, f.MidBottom(), Stem, f.bottom - f.bar, 0, 0, 0, 0, false);
    (void)x;
}

void DrawGlyph(ShapeCanvas& c, char ch, double w) {
    const Frame full{0, 18, Bar};
    const double mt = full.MidTop(), mb = full.MidBottom(), mid = w / 2;
    switch (ch) {
    case 'A':
        DrawA(c, w, full);
        break;
    case 'B':
        c.RoundRect(0, 0, w - 1, mb, 0, Outer * 0.8, Outer * 0.8, 0);
        c.RoundRect(0, mt, w, 18, 0, Outer * 0.8, Outer, 0);
        c.RoundRect(Stem, Bar, w - 1 - Stem, mt, 0, Inner, Inner, 0, false);
        c.RoundRect(Stem, mb, w - Stem, 18 - Bar, 0, Inner, Inner, 0, false);
        break;
    case 'C':
        c.RoundRect(0, 0, w, 18, Outer, Outer, Outer, Outer);
        c.RoundRect(Stem, Bar, w + 1, 18 - Bar, Inner, 0, 0, Inner, false);
        break;
    case 'D':
        c.RoundRect(0, 0, w, 18, 0, Outer, Outer, 0);
        c.RoundRect(Stem, Bar, w - Stem, 18 - Bar, 0, Inner, Inner, 0, false);
        break;
    case 'E':
        c.Rect(0, 0, w, Bar);
        c.Rect(0, mt, w - 2, mb);
        c.Rect(0, 18 - Bar, w, 18);
        c.Rect(0, 0, Stem, 18);
        break;
    case 'F':
        c.Rect(0, 0, w, Bar);
        c.Rect(0, mt, w - 3, mb);
        c.Rect(0, 0, Stem, 18);
        break;
    case 'G':
        c.RoundRect(0, 0, w, 18, Outer, Outer, Outer, Outer);
        c.RoundRect(Stem, Bar, w - Stem, 18 - Bar, Inner, Inner, Inner, Inner, false);
        c.Rect(w - Stem, Bar, w + 1, mt, false);
        c.Rect(mid - 0.5, mt, w, mb);
        break;
    case 'H':
        c.Rect(0, 0, Stem, 18);
        c.Rect(w - Stem, 0, w, 18);
        c.Rect(0, mt, w, mb);
        break;
    case 'I':
        c.Rect(0, 0, Stem, 18);
        break;
    case 'J':
        c.RoundRect(0, -8, w, 18, 0, 0, Outer, Outer);
        c.RoundRect(Stem, -8, w - Stem, 18 - Bar, 0, 0, Inner, Inner, false);
        c.Rect(-1, -8, Stem, 10, false);
        break;
    case 'K':
        c.Rect(0, 0, Stem, 18);
        c.Line({Stem - 1.5, 12.0}, {w + 1.2, -2.0}, Slant);
        c.Line({Stem + 0.5, 6.5}, {w + 1.8, 20.5}, Slant + 0.4);
        break;
    case 'L':
        c.Rect(0, 0, Stem, 18);
        c.Rect(0, 18 - Bar, w, 18);
        break;
    case 'M':
        c.Rect(0, 0, Stem, 18);
        c.Rect(w - Stem, 0, w, 18);
        c.Line({2.0, -1.0}, {mid + 0.2, 13.5}, Slant - 0.4);
        c.Line({w - 2.0, -1.0}, {mid - 0.2, 13.5}, Slant - 0.4);
        break;
    case 'N':
        c.Rect(0, 0, Stem, 18);
        c.Rect(w - Stem, 0, w, 18);
        c.Line({2.2, -0.5}, {w - 2.2, 18.5}, Slant + 0.6);
        break;
    case 'O':
        DrawO(c, w, full);
        break;
    case 'P':
        DrawBowl(c, w, full);
        break;
    case 'Q':
        DrawO(c, w, full);
        c.Line({mid - 0.5, 10.0}, {w + 1.0, 19.5}, Slant - 0.6, false);
        c.Line({mid + 1.0, 10.5}, {w + 1.0, 17.5}, Slant - 1.2);
        break;
    case 'R':
        DrawBowl(c, w, full);
        c.Line({mid - 1.5, 8.0}, {w + 0.5, 19.5}, Slant + 0.4);
        c.Rect(-1, 18, w + 2, 20, false);
        break;
    case 'S':
        DrawTwoTurns(c, w, full, false, false);
        break;
    case 'T':
        c.Rect(0, 0, w, Bar);
        c.Rect(mid - Stem / 2, 0, mid + Stem / 2, 18);
        break;
    case 'U':
        c.RoundRect(0, -8, w, 18, 0, 0, Outer, Outer);
        c.RoundRect(Stem, -8, w - Stem, 18 - Bar, 0, 0, Inner, Inner, false);
        break;
    case 'V':
        c.Line({2.4, -1.0}, {mid + 0.3, 19.0}, Slant);
        c.Line({w - 2.4, -1.0}, {mid - 0.3, 19.0}, Slant);
        c.Rect(-1, 18, w + 1, 20, false);
        break;
    case 'W':
        c.Rect(0, 0, Stem, 18);
        c.Rect(w - Stem, 0, w, 18);
        c.Line({2.0, 19.0}, {mid + 0.2, 4.5}, Slant - 0.6);
        c.Line({w - 2.0, 19.0}, {mid - 0.2, 4.5}, Slant - 0.6);
        break;
    case 'X':
        c.Line({2.2, -0.5}, {w - 2.2, 18.5}, Slant + 0.3);
        c.Line({w - 2.2, -0.5}, {2.2, 18.5}, Slant + 0.3);
        break;
    case 'Y':
        c.Line({2.2, -1.0}, {mid + 0.5, 10.0}, Slant);
        c.Line({w - 2.2, -1.0}, {mid - 0.5, 10.0}, Slant);
        c.Rect(mid - Stem / 2, 9, mid + Stem / 2, 18);
        break;
    case 'Z':
        c.Rect(0, 0, w, Bar);
        c.Rect(0, 18 - Bar, w, 18);
        c.Line({w - 2.6, Bar - 0.5}, {2.6, 18.5 - Bar}, Slant + 0.8);
        break;
    case 'a': // A with a ring
        DrawA(c, w, Frame{5.5, 18, 3.5});
        c.Ellipse(mid, 2.2, 3.6, 2.4);
        c.Rect(mid - 1, 1.5, mid + 1, 3, false);
        break;
    case 'b': // A with two dots
        DrawA(c, w, Frame{5.5, 18, 3.5});
        c.Rect(1.5, 0, 1.5 + Stem, 4);
        c.Rect(w - 1.5 - Stem, 0, w - 1.5, 4);
        break;
    case 'o': // O with two dots
        DrawO(c, w, Frame{5.5, 18, 3.5}, Outer - 1);
        c.Rect(1.5, 0, 1.5 + Stem, 4);
        c.Rect(w - 1.5 - Stem, 0, w - 1.5, 4);
        break;
    case '!':
        c.Rect(0, 0, Stem, 12.5);
        c.Rect(0, 18 - Bar, Stem, 18);
        break;
    case ':':
        c.Rect(0, 4, Stem, 4 + Bar);
        c.Rect(0, 18 - Bar, Stem, 18);
        break;
    case ',':
        c.Rect(1.5, 11, 1.5 + Stem, 15.5);
        c.Polygon({{1.5 + Stem, 15.0}, {3.8, 18.0}, {0.8, 18.0}, {2.5, 15.0}});
        break;
    case '.':
        c.Rect(0, 18 - Bar, Stem, 18);
        break;
    case '\'':
        c.Rect(1.5, 0, 1.5 + Stem, 4.5);
        c.Polygon({{1.5 + Stem, 4.0}, {3.8, 7.5}, {0.8, 7.5}, {2.5, 4.0}});
        break;
    case '1':
        c.Rect(w - Stem, 0, w, 18);
        c.Polygon({{w - Stem, 0}, {w - Stem + 0.5, 5.5}, {0, 7.5}, {0, 3.0}, {w - Stem - 1, 0}});
        break;
    case '2':
        DrawTwoTurns(c, w, full, true, false);
        break;
    case '3':
        c.RoundRect(0, 0, w, 18, 0, Outer, Outer, 0);
        c.RoundRect(-1, Bar, w - Stem, mt, 0, Inner, Inner, 0, false);
        c.RoundRect(-1, mb, w - Stem, 18 - Bar, 0, Inner, Inner, 0, false);
        c.Rect(-1, mt, 4, mb, false);
        break;
    case '4':
        c.Rect(0, 0, Stem, mb);
        c.Rect(0, mt, w, mb);
        c.Rect(w - Stem - 2, 3, w - 2, 18);
        break;
    case '5':
        DrawTwoTurns(c, w, full, false, true);
        break;
    case '6':
        c.RoundRect(0, 0, w, 18, Outer, Outer, Outer, Outer);
        c.RoundRect(Stem, mb, w - Stem, 18 - Bar, Inner, Inner, Inner, Inner, false);
        c.RoundRect(Stem, Bar, w + 1, mt, Inner, 0, 0, 0, false);
        break;
    case '7':
        c.Rect(0, 0, w, Bar);
        c.Line({w - 2.8, 1.0}, {w * 0.36, 19.5}, Slant + 0.4);
        c.Rect(-1, 18, w + 1, 21, false);
        break;
    case '8':
        c.RoundRect(0.5, 0, w - 0.5, mb, Outer * 0.8, Outer * 0.8, Outer * 0.8, Outer * 0.8);
        c.RoundRect(0, mt, w, 18, Outer * 0.8, Outer * 0.8, Outer, Outer);
        c.RoundRect(Stem + 0.5, Bar, w - 0.5 - Stem, mt, Inner, Inner, Inner, Inner, false);
        c.RoundRect(Stem, mb, w - Stem, 18 - Bar, Inner, Inner, Inner, Inner, false);
        break;
    case '9':
        c.RoundRect(0, 0, w, 18, Outer, Outer, Outer, Outer);
        c.RoundRect(Stem, Bar, w - Stem, mt, Inner, Inner, Inner, Inner, false);
        c.RoundRect(-1, mb, w - Stem, 18 - Bar, 0, 0, Inner, 0, false);
        break;
    case '0':
        DrawO(c, w, full);
        c.Line({w - Stem + 0.5, Bar}, {Stem - 0.5, 18 - Bar}, 2.6);
        break;
    default:
        throw std::logic_error("no glyph for a character of the scroller's alphabet");
    }
}

// The chrome gradient from the top row to the bottom row (shade 0 = 116):
// bright sky above, a dark horizon just below the middle, a lighter ground.
constexpr std::array<int, CellHeight> RowShade = {11, 11, 10, 10, 9, 9, 8, 7, 6,
                                                  2,  5,  6,  7,  8, 8, 7, 6, 5};

// Shades the ink of one glyph: the row's chrome shade, a bright rim where
// light from the upper left meets the top and left edges, a steel rim two
// pixels deep along the bottom and right edges, like the side of a block of
// ice, that keeps the glyph apart from the blue stripes behind it.
void ShadeGlyph(const std::vector<bool>& ink, int w, art::IndexedImage& strip, int cellX) {
    auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < CellHeight && ink[size_t(y * w + x)];
    };
    for (int y = 0; y < CellHeight; ++y)
        for (int x = 0; x < w; ++x) {
            if (!at(x, y)) continue;
            int shade = RowShade[size_t(y)];
            bool up = !at(x, y - 1), left = !at(x - 1, y);
            bool down = !at(x, y + 1), right = !at(x + 1, y);
            if (down || right)
                shade = (up || left) ? 3 : 0;
            else if (up || left)
                shade = std::min(11, shade + 3);
            else if (!at(x, y + 2) || !at(x + 2, y))
                shade = 1; // the rim is two pixels deep below and to the right
            else if (!at(x + 1, y + 1) || !at(x, y + 3) || !at(x + 3, y))
                shade = std::max(2, shade - 3);
            strip.at(cellX + x, y) = uint8_t(Darkest + shade);
        }
}

art::Palette FontPalette() {
    art::Palette p{};
    for (int i = 0; i < 12; ++i) p[size_t(Darkest + i)] = IceRamp[size_t(i)];
    return p;
}

// A line of text on the scroller's band as the screen shows it for the
// stripe phase `phase` (the band's ten stripe colours in entries 6 to 15).
art::IndexedImage BandPreview(const art::IndexedImage& strip, const std::string& text, int phase) {
    art::IndexedImage band(320, CellHeight);
    band.palette = strip.palette;
    for (int p = 1; p <= 10; ++p)
        band.palette[size_t(5 + p)] = {0, 0, uint8_t(8 * std::abs(5 - (phase + p) % 10))};
    for (int y = 0; y < CellHeight; ++y)
        for (int x = 0; x < 320; ++x) band.at(x, y) = uint8_t((5 * (y / 3) + x) % 10 + 6);
    int x = 4;
    for (char ch : text) {
        const char* found = std::find(Glyphs, Glyphs + GlyphCount, ch);
        if (found == Glyphs + GlyphCount) {
            x += CellWidth;
            continue;
        }
        int g = int(found - Glyphs);
        for (int cx = 0; cx < Widths[size_t(g)] && x + cx < 320; ++cx)
            for (int y = 0; y < CellHeight; ++y)
                if (uint8_t v = strip.at(g * CellWidth + cx, y)) band.at(x + cx, y) = v;
        x += Widths[size_t(g)] + 1;
        if (x >= 320) break;
    }
    return band;
}

} // namespace

void PaintScrollerFont(const std::string& assets, const std::string& previews) {
    art::IndexedImage strip(CellWidth * GlyphCount, CellHeight);
    strip.palette = FontPalette();
    for (int g = 0; g < GlyphCount; ++g) {
        const int w = Widths[size_t(g)];
        ShapeCanvas canvas(w, CellHeight);
        DrawGlyph(canvas, Glyphs[g], w);
        std::vector<bool> ink(size_t(w * CellHeight));
        for (int y = 0; y < CellHeight; ++y)
            for (int x = 0; x < w; ++x) ink[size_t(y * w + x)] = canvas.Coverage(x, y) >= 0.5;
        ShadeGlyph(ink, w, strip, g * CellWidth);
    }
    art::SaveAndReport(assets + "/scroller-font.png", strip);
    std::ofstream widths(assets + "/scroller-font-widths.txt");
    for (int g = 0; g < GlyphCount; ++g) widths << Widths[size_t(g)] << (g % 11 == 10 ? '\n' : ' ');
    if (!widths) throw std::runtime_error(assets + "/scroller-font-widths.txt: cannot be written");
    if (previews.empty()) return;
    art::SavePreview(previews + "/font-strip.png", strip, 4, 4);
    const std::string lines[] = {"ABCDEFGHIJKLMN", "OPQRSTUVWXYZ",    "abo!:,.1234567",
                                 "890' HELLO",     "MERRY CHRISTMAS", "SEASON'S GREETINGS!"};
    int n = 0;
    for (const std::string& line : lines) {
        art::IndexedImage band = BandPreview(strip, line, n * 3);
        art::SavePreview(previews + "/font-band-" + std::to_string(n) + ".png", band, 3, 3);
        art::SavePreview(previews + "/font-zoom-" + std::to_string(n) + ".png",
                         art::Crop(band, 0, 0, 160, CellHeight), 8, 8);
        ++n;
    }
}

} // namespace middle
