// The scroller's font: 44 glyphs in cells of 18 rows in the gold-chrome
// ramp 116 to 127, built from heavy rounded-square strokes so that every
// glyph has the same cap height and stroke weight, then shaded like
// polished gold inside a dark outline: a chrome gradient from top to
// bottom, light from the upper left. The letters stand in rows 1 to 16, so
// that a row of the band's stripes frames them above and below, and their
// counters are filled with a dark gold, so that the stripes do not flicker
// through the holes of A, D, O and R.
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

#include "artlib.h"
#include "assets.h"
#include "middle.h"
#include "shapes.h"
#include "shared_colours.h"

namespace middle {

namespace {

constexpr int CellWidth = assets::ScrollerGlyphsWidth, CellHeight = assets::ScrollerGlyphsHeight,
              GlyphCount = assets::ScrollerGlyphsCount;
// The glyphs are shaded in the font's ramp, which the title palette holds.
constexpr uint8_t Darkest = art::ScrollerFontRampFirst;

// The strokes are measured in pixels from the cell's top-left corner on a
// letter 18 units tall (H); drawn, the units down are pressed into the
// rows between a bare row at the top and one at the bottom.
constexpr double H = CellHeight;
constexpr int Margin = 1; // bare rows above and below every glyph
constexpr double Squash = (H - 2 * Margin) / H;
constexpr double Stem = 6.0;           // width of vertical strokes
constexpr double Bar = 4.5;            // height of horizontal strokes
constexpr double Outer = 6.5;          // radius of outer rounded corners
constexpr double Inner = 2.0;          // radius of the counters' corners
constexpr double Slant = 6.4;          // width of diagonal strokes
constexpr double Softer = Outer * 0.8; // the corners of B's and 8's bowls

// The vertical frame of a letter: its top and bottom and the bar height;
// the middle bar sits at the centre.
struct Frame {
    double top, bottom, bar;
    constexpr double MidTop() const { return (top + bottom - bar) / 2; }
    constexpr double MidBottom() const { return (top + bottom + bar) / 2; }
};
constexpr Frame Full{0, H, Bar};
constexpr Frame Low{5.5, H, 3.5}; // under the ring or the dots of Å, Ä and Ö
constexpr double Mt = Full.MidTop(), Mb = Full.MidBottom(); // the middle bar's edges

// A position across a glyph of width w: `at` pixels plus `ofWidth` times w.
// A plain number counts from the left edge, R(at) from the right edge and
// M(at) from the middle, so that one stroke serves every width.
struct Across {
    double at = 0, ofWidth = 0;
    constexpr Across(double at = 0, double ofWidth = 0) : at(at), ofWidth(ofWidth) {}
    double In(double w) const { return at + ofWidth * w; }
    // The same position in the glyph turned over left to right.
    constexpr Across Mirrored() const { return {-at, 1 - ofWidth}; }
};
constexpr Across R(double at) {
    return {at, 1};
}
constexpr Across M(double at) {
    return {at, 0.5};
}

// A point of a glyph: across as above, down in pixels from the top row.
struct Spot {
    Across x;
    double y;
};
// Corner radii in the order top-left, top-right, bottom-right, bottom-left.
struct Corners {
    double tl = 0, tr = 0, br = 0, bl = 0;
};
constexpr Corners Round(double r) {
    return {r, r, r, r};
}

// One shape of a glyph, inked or cut out of the ink drawn before it.
struct Stroke {
    enum class Kind { Box, Line, Oval, Polygon } kind;
    std::vector<Spot> spots; // box: two corners; line: two ends; oval: centre; polygon: points
    Corners corners{};       // box
    double width = 0;        // line: its width; oval: the radius across
    double height = 0;       // oval: the radius down
    bool ink = true;
};
using Strokes = std::vector<Stroke>;

Stroke Box(Spot a, Spot b, Corners r = {}) {
    return {Stroke::Kind::Box, {a, b}, r};
}
Stroke Line(Spot a, Spot b, double width) {
    return {Stroke::Kind::Line, {a, b}, {}, width};
}
Stroke Oval(Spot centre, double rx, double ry) {
    return {Stroke::Kind::Oval, {centre}, {}, rx, ry};
}
Stroke Polygon(std::vector<Spot> points) {
    return {Stroke::Kind::Polygon, std::move(points)};
}
Stroke Cut(Stroke s) {
    s.ink = false;
    return s;
}
Strokes Join(std::initializer_list<Strokes> parts) {
    Strokes all;
    for (const Strokes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The parts that several glyphs share.
Strokes LetterO(Frame f, double radius = Outer) {
    return {Box({0, f.top}, {R(0), f.bottom}, Round(radius)),
            Cut(Box({Stem, f.top + f.bar}, {R(-Stem), f.bottom - f.bar}, Round(Inner)))};
}

Strokes LetterA(Frame f) {
    return {Box({0, f.top}, {R(0), f.bottom}, {Outer, Outer, 0, 0}),
            Cut(Box({Stem, f.top + f.bar}, {R(-Stem), f.MidTop()}, {Inner, Inner, 0, 0})),
            Cut(Box({Stem, f.MidBottom()}, {R(-Stem), f.bottom + 1}))};
}

// Upper bowl of P and R, closed by the middle bar.
Strokes Bowl(Frame f) {
    return {Box({0, f.top}, {R(0), f.MidBottom()}, {0, Outer, Outer, 0}),
            Cut(Box({Stem, f.top + f.bar}, {R(-Stem), f.MidTop()}, {0, Inner, Inner, 0})),
            Box({0, f.top}, {Stem, f.bottom})};
}

// The two dots of Ä and Ö.
const Strokes Dots = {Box({2, 0}, {7, 4}), Box({R(-7), 0}, {R(-2), 4})};

// A box turned over left to right.
Stroke Mirrored(Stroke box) {
    const Spot a = box.spots[0], b = box.spots[1];
    box.spots = {{b.x.Mirrored(), a.y}, {a.x.Mirrored(), b.y}};
    const Corners r = box.corners;
    box.corners = {r.tr, r.tl, r.bl, r.br};
    return box;
}

// The two-turn shape of S (and of 2 and 5 mirrored or squared off): an upper
// hook open to the right and a lower hook open to the left.
Strokes TwoTurns(Frame f, bool mirrored, bool squareTop) {
    const double top = squareTop ? 0 : Outer;
    Strokes s = {
        Box({0, f.top}, {R(0), f.MidBottom()}, {top, top, 0, Outer}),
        Cut(Box({Stem, f.top + f.bar}, {R(1), f.MidTop()}, {squareTop ? 0 : Inner, 0, 0, Inner})),
        Box({0, f.MidTop()}, {R(0), f.bottom}, {0, Outer, Outer, Outer * 0.6}),
        Cut(Box({-1, f.MidBottom()}, {R(-Stem), f.bottom - f.bar}, {0, Inner, Inner, 0})),
        // a clean left (right) edge for the middle bar where the upper hook ends
        Cut(Box({-1, f.MidBottom()}, {Stem, f.bottom - f.bar}))};
    if (mirrored)
        for (Stroke& box : s) box = Mirrored(box);
    return s;
}

struct Glyph {
    char ch;
    int width;
    Strokes strokes;
};

// The glyphs in the scroller's alphabet order, with their widths and
// strokes. Å, Ä and Ö stand as the letters a, b and o.
const std::array<Glyph, GlyphCount> Font = {{
    {'A', 18, LetterA(Full)},
    {'B',
     19,
     {Box({0, 0}, {R(-1), Mb}, {0, Softer, Softer, 0}),
      Box({0, Mt}, {R(0), H}, {0, Softer, Outer, 0}),
      Cut(Box({Stem, Bar}, {R(-1 - Stem), Mt}, {0, Inner, Inner, 0})),
      Cut(Box({Stem, Mb}, {R(-Stem), H - Bar}, {0, Inner, Inner, 0}))}},
    {'C',
     17,
     {Box({0, 0}, {R(0), H}, Round(Outer)),
      Cut(Box({Stem, Bar}, {R(1), H - Bar}, {Inner, 0, 0, Inner}))}},
    {'D',
     18,
     {Box({0, 0}, {R(0), H}, {0, Outer, Outer, 0}),
      Cut(Box({Stem, Bar}, {R(-Stem), H - Bar}, {0, Inner, Inner, 0}))}},
    {'E',
     18,
     {Box({0, 0}, {R(0), Bar}), Box({0, Mt}, {R(-2), Mb}), Box({0, H - Bar}, {R(0), H}),
      Box({0, 0}, {Stem, H})}},
    {'F', 18, {Box({0, 0}, {R(0), Bar}), Box({0, Mt}, {R(-3), Mb}), Box({0, 0}, {Stem, H})}},
    {'G',
     18,
     {Box({0, 0}, {R(0), H}, Round(Outer)),
      Cut(Box({Stem, Bar}, {R(-Stem), H - Bar}, Round(Inner))),
      Cut(Box({R(-Stem), Bar}, {R(1), Mt})), Box({M(-0.5), Mt}, {R(0), Mb})}},
    {'H', 19, {Box({0, 0}, {Stem, H}), Box({R(-Stem), 0}, {R(0), H}), Box({0, Mt}, {R(0), Mb})}},
    {'I', 6, {Box({0, 0}, {Stem, H})}},
    {'J',
     16,
     {Box({0, -8}, {R(0), H}, {0, 0, Outer, Outer}),
      Cut(Box({Stem, -8}, {R(-Stem), H - Bar}, {0, 0, Inner, Inner})),
      Cut(Box({-1, -8}, {Stem, 10}))}},
    {'K',
     16,
     {Box({0, 0}, {Stem, H}), Line({Stem - 1.5, 12.0}, {R(1.2), -2.0}, Slant),
      Line({Stem + 0.5, 6.5}, {R(1.8), H + 2.5}, Slant + 0.4)}},
    {'L', 16, {Box({0, 0}, {Stem, H}), Box({0, H - Bar}, {R(0), H})}},
    {'M', // the V hangs from the stems' tops and stops short of the baseline
     19,
     {Box({0, 0}, {Stem - 1, H}), Box({R(1 - Stem), 0}, {R(0), H}),
      Polygon({{1, 0}, {M(-3), 0}, {M(0), 6}, {M(3), 0}, {R(-1), 0}, {M(2), 13}, {M(-2), 13}})}},
    {'N',
     18,
     {Box({0, 0}, {Stem, H}), Box({R(-Stem), 0}, {R(0), H}),
      Line({2.2, -0.5}, {R(-2.2), H + 0.5}, Slant + 0.6)}},
    {'O', 17, LetterO(Full)},
    {'P', 17, Bowl(Full)},
    {'Q', 17,
     Join({LetterO(Full),
           {Cut(Line({M(-0.5), 10.0}, {R(1.5), H + 1.5}, Slant - 0.4)),
            Line({M(0.8), 10.5}, {R(0.3), H + 0.3}, Slant - 2.2)}})},
    {'R', 17,
     Join({Bowl(Full),
           {Line({M(-1.5), 8.0}, {R(0.5), H + 1.5}, Slant + 0.4),
            Cut(Box({-1, H}, {R(2), H + 2}))}})},
    {'S', 18, TwoTurns(Full, false, false)},
    {'T', 19, {Box({0, 0}, {R(0), Bar}), Box({M(-Stem / 2), 0}, {M(Stem / 2), H})}},
    {'U',
     17,
     {Box({0, -8}, {R(0), H}, {0, 0, Outer, Outer}),
      Cut(Box({Stem, -8}, {R(-Stem), H - Bar}, {0, 0, Inner, Inner}))}},
    {'V',
     17,
     {Line({2.4, -1.0}, {M(0.3), H + 1}, Slant), Line({R(-2.4), -1.0}, {M(-0.3), H + 1}, Slant),
      Cut(Box({-1, H}, {R(1), H + 2}))}},
    {'W', // M turned over
     17,
     {Box({0, 0}, {Stem - 1, H}), Box({R(1 - Stem), 0}, {R(0), H}),
      Polygon({{1, H},
               {M(-2.7), H},
               {M(0), H - 6},
               {M(2.7), H},
               {R(-1), H},
               {M(1.8), 5},
               {M(-1.8), 5}})}},
    {'X',
     17,
     {Line({2.2, -0.5}, {R(-2.2), H + 0.5}, Slant + 0.3),
      Line({R(-2.2), -0.5}, {2.2, H + 0.5}, Slant + 0.3)}},
    {'Y',
     17,
     {Line({2.2, -1.0}, {M(0.5), 10.0}, Slant), Line({R(-2.2), -1.0}, {M(-0.5), 10.0}, Slant),
      Box({M(-Stem / 2), 9}, {M(Stem / 2), H})}},
    {'Z',
     17,
     {Box({0, 0}, {R(0), Bar}), Box({0, H - Bar}, {R(0), H}),
      Line({R(-2.6), Bar - 0.5}, {2.6, H + 0.5 - Bar}, Slant + 0.8)}},
    {'a', // A with a ring
     18, Join({LetterA(Low), {Oval({M(0), 2.5}, 4.2, 2.6), Cut(Box({M(-1), 1.5}, {M(1), 3.5}))}})},
    {'b', 18, Join({LetterA(Low), Dots})},            // A with two dots
    {'o', 17, Join({LetterO(Low, Outer - 1), Dots})}, // O with two dots
    {'!', 6, {Box({0, 0}, {Stem, 11.5}), Box({0, H - Bar}, {Stem, H})}},
    {':', 6, {Box({0, 4}, {Stem, 4 + Bar}), Box({0, H - Bar}, {Stem, H})}},
    {',', // hangs from the baseline
     7,
     {Box({1.5, H - 7}, {1.5 + Stem, H - 2.5}),
      Polygon({{1.5 + Stem, H - 3}, {3.8, H}, {0.8, H}, {2.5, H - 3}})}},
    {'.', 6, {Box({0, H - Bar}, {Stem, H})}},
    {'1',
     9,
     {Box({R(-Stem), 0}, {R(0), H}),
      Polygon({{R(-Stem), 0}, {R(-Stem + 0.5), 5.5}, {0, 7.5}, {0, 3.0}, {R(-Stem - 1), 0}})}},
    {'2', 19, TwoTurns(Full, true, false)},
    {'3',
     18,
     {Box({0, 0}, {R(0), H}, {0, Outer, Outer, 0}),
      Cut(Box({-1, Bar}, {R(-Stem), Mt}, {0, Inner, Inner, 0})),
      Cut(Box({-1, Mb}, {R(-Stem), H - Bar}, {0, Inner, Inner, 0})), Cut(Box({-1, Mt}, {4, Mb}))}},
    {'4',
     17,
     {Box({0, 0}, {Stem, Mb}), Box({0, Mt}, {R(0), Mb}), Box({R(-Stem - 2), 3}, {R(-2), H})}},
    {'5', 19, TwoTurns(Full, false, true)},
    {'6',
     18,
     {Box({0, 0}, {R(0), H}, Round(Outer)), Cut(Box({Stem, Mb}, {R(-Stem), H - Bar}, Round(Inner))),
      Cut(Box({Stem, Bar}, {R(1), Mt}, {Inner, 0, 0, 0}))}},
    {'7',
     19,
     {Box({0, 0}, {R(0), Bar}), Line({R(-2.8), 1.0}, {{0, 0.36}, H + 1.5}, Slant + 0.4),
      Cut(Box({-1, H}, {R(1), H + 3}))}},
    {'8',
     17,
     {Box({0.5, 0}, {R(-0.5), Mb}, Round(Softer)),
      Box({0, Mt}, {R(0), H}, {Softer, Softer, Outer, Outer}),
      Cut(Box({Stem + 0.5, Bar}, {R(-0.5 - Stem), Mt}, Round(Inner))),
      Cut(Box({Stem, Mb}, {R(-Stem), H - Bar}, Round(Inner)))}},
    {'9',
     18,
     {Box({0, 0}, {R(0), H}, Round(Outer)), Cut(Box({Stem, Bar}, {R(-Stem), Mt}, Round(Inner))),
      Cut(Box({-1, Mb}, {R(-Stem), H - Bar}, {0, 0, Inner, 0}))}},
    {'0', 17, Join({LetterO(Full), {Line({R(-Stem + 0.5), Bar}, {Stem - 0.5, H - Bar}, 2.6)}})},
    {'\'',
     7,
     {Box({1.5, 0}, {1.5 + Stem, 4.5}),
      Polygon({{1.5 + Stem, 4.0}, {3.8, 7.5}, {0.8, 7.5}, {2.5, 4.0}})}},
}};

void Draw(ShapeCanvas& c, const Stroke& s, double w) {
    std::vector<Point> points;
    for (const Spot& spot : s.spots) points.push_back({spot.x.In(w), Margin + spot.y * Squash});
    const Point a = points[0];
    switch (s.kind) {
    case Stroke::Kind::Box: {
        const Corners& r = s.corners;
        c.RoundRect(a.x, a.y, points[1].x, points[1].y, r.tl * Squash, r.tr * Squash, r.br * Squash,
                    r.bl * Squash, s.ink);
        break;
    }
    case Stroke::Kind::Line:
        c.Line(a, points[1], s.width, s.ink);
        break;
    case Stroke::Kind::Oval:
        c.Ellipse(a.x, a.y, s.width, s.height * Squash, s.ink);
        break;
    case Stroke::Kind::Polygon:
        c.Polygon(points, s.ink);
        break;
    }
}

// The glyph number of a character of the scroller's alphabet, or -1.
int GlyphOf(char ch) {
    for (int g = 0; g < GlyphCount; ++g)
        if (Font[size_t(g)].ch == ch) return g;
    return -1;
}

// The chrome gradient down the face (shade 3 to 11 of the ramp, 116 + shade):
// bright sky above, a dark horizon just below the middle, a lighter ground.
// Rows 1 and 16 are the outline, rows 0 and 17 bare.
constexpr std::array<int, CellHeight> RowShade = {0, 0, 11, 11, 10, 10, 9, 8, 7,
                                                  3, 5, 6,  7,  8,  7,  6, 0, 0};
// Shade 2, which the face never takes, fills the counters.
constexpr int Outline = 0, DeepShadow = 1, Counter = 2;

// The bare pixels of a glyph that the band cannot be reached from without
// crossing ink: the holes of A, B, D, O and the like.
std::vector<bool> Counters(const std::vector<bool>& ink, int w) {
    std::vector<bool> open(ink.size(), false);
    std::vector<std::pair<int, int>> stack;
    auto reach = [&](int x, int y) {
        const size_t p = size_t(y * w + x);
        if (x < 0 || y < 0 || x >= w || y >= CellHeight || ink[p] || open[p]) return;
        open[p] = true;
        stack.push_back({x, y});
    };
    for (int x = 0; x < w; ++x) reach(x, 0), reach(x, CellHeight - 1);
    for (int y = 0; y < CellHeight; ++y) reach(0, y), reach(w - 1, y);
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        reach(x + 1, y), reach(x - 1, y), reach(x, y + 1), reach(x, y - 1);
    }
    std::vector<bool> counters(ink.size());
    for (size_t p = 0; p < ink.size(); ++p) counters[p] = !ink[p] && !open[p];
    return counters;
}

// Shades the ink of one glyph: a dark outline all round (every ink pixel
// that touches the band or a counter, also across a corner), and inside it the row's
// chrome shade, lit a step along the edges that face the light from the
// upper left and sunk into the deep shadow along the lower and right ones.
void ShadeGlyph(const std::vector<bool>& ink, int w, art::IndexedImage& strip, int cellX) {
    auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < CellHeight && ink[size_t(y * w + x)];
    };
    auto edge = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (!at(x + dx, y + dy)) return true;
        return false;
    };
    const std::vector<bool> counters = Counters(ink, w);
    for (int y = 0; y < CellHeight; ++y)
        for (int x = 0; x < w; ++x) {
            if (counters[size_t(y * w + x)]) strip.at(cellX + x, y) = uint8_t(Darkest + Counter);
            if (!at(x, y)) continue;
            int shade = RowShade[size_t(y)];
            if (edge(x, y))
                shade = Outline;
            else if (edge(x, y + 1) || edge(x + 1, y))
                shade = (edge(x, y - 1) || edge(x - 1, y)) ? shade : DeepShadow;
            else if (edge(x, y - 1) || edge(x - 1, y))
                shade = std::min(11, shade + 2);
            strip.at(cellX + x, y) = uint8_t(Darkest + shade);
        }
}

art::Palette FontPalette() {
    art::Palette p{};
    for (size_t i = 0; i < art::ScrollerFontRamp.size(); ++i)
        p[Darkest + i] = art::ScrollerFontRamp[i];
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
        const int g = GlyphOf(ch);
        if (g < 0) {
            x += CellWidth;
            continue;
        }
        const int w = Font[size_t(g)].width;
        for (int cx = 0; cx < w && x + cx < 320; ++cx)
            for (int y = 0; y < CellHeight; ++y)
                if (uint8_t v = strip.at(g * CellWidth + cx, y)) band.at(x + cx, y) = v;
        x += w + 1;
        if (x >= 320) break;
    }
    return band;
}

} // namespace

void PaintScrollerFont(const std::string& assets, const std::string& previews) {
    art::IndexedImage strip(CellWidth * GlyphCount, CellHeight);
    strip.palette = FontPalette();
    for (int g = 0; g < GlyphCount; ++g) {
        const Glyph& glyph = Font[size_t(g)];
        const int w = glyph.width;
        ShapeCanvas canvas(w, CellHeight);
        for (const Stroke& stroke : glyph.strokes) Draw(canvas, stroke, w);
        std::vector<bool> ink(size_t(w * CellHeight));
        // Strokes that run out of the letter's rows (the arms of K and X)
        // end at its top and bottom rows, as at the edges of the cell.
        for (int y = Margin; y < CellHeight - Margin; ++y)
            for (int x = 0; x < w; ++x) ink[size_t(y * w + x)] = canvas.Coverage(x, y) >= 0.5;
        ShadeGlyph(ink, w, strip, g * CellWidth);
    }
    art::SaveAndReport(assets + "/scroller-font.png", strip);
    std::ofstream widths(assets + "/scroller-font-widths.txt");
    for (int g = 0; g < GlyphCount; ++g)
        widths << Font[size_t(g)].width << (g % 11 == 10 ? '\n' : ' ');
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
