// The checkered balls picture: globes whose surface pixels name their
// position around the ball (16 + i or 128 + i, alternating from one band of
// latitude to the next), so that the scene's palette cycling spins them;
// a starry night sky and a greeting lettering in the entries it leaves alone.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "artlib.h"
#include "middle.h"
#include "scenes/middle_layout.h"

namespace middle {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int Positions = BallPositions; // i = 0 to 111 around a ball
constexpr int Bands = 14;                // latitude bands from pole to pole

// A ball r pixels in radius across is 5r/6 rows in radius down: a screen
// pixel is 6/5 as tall as it is wide on the 4:3 screen, so it is round as
// shown. Positions on its surface are worked out on the round ball, with
// the rows stretched back by 6/5.
constexpr double RowStretch = 6.0 / 5.0;

struct Ball {
    double cx, cy, r;
    double ry() const { return r / RowStretch; }
};

// Largest first; none touches another, so each row of a ball is one
// unbroken stretch of ball pixels. None is under 32 pixels wide: on a
// smaller one even the larger squares of a small ball would shimmer as
// they run round.
const std::vector<Ball> Balls = {{92, 122, 64}, {236, 108, 44}, {188, 170, 26}, {288, 168, 21},
                                 {168, 68, 18}, {290, 60, 16},  {30, 60, 16}};

// Entries the scene does not touch: 0 black, 1 to 5 stars, 6 to 15 the
// lettering, 240 to 253 the sky from top to bottom, 254 and 255 the rim
// and the shadow at the edge of every ball.
constexpr uint8_t StarDim = 1, LetteringOutline = 6, LetteringFirst = 7, SkyFirst = 240;
constexpr uint8_t RimOuter = 254, RimInner = 255;
// The glints share the two brightest star entries.
constexpr uint8_t GlintRing = StarDim + 3, GlintCore = StarDim + 4;
constexpr int SkySteps = 14, LetteringSteps = 9;
constexpr double LetteringSize = 36;

art::Palette StillPalette() {
    art::Palette p{};
    const art::Rgb6 stars[5] = {
        {14, 16, 26}, {24, 27, 38}, {36, 40, 50}, {50, 53, 60}, {63, 63, 63}};
    for (int k = 0; k < 5; ++k) p[size_t(StarDim + k)] = stars[k];
    p[LetteringOutline] = {20, 3, 6};
    // gold: a warm white top, deepening to amber, with a bright lower rim
    const art::Rgb6 gold[LetteringSteps] = {{63, 63, 52}, {63, 60, 40}, {63, 54, 26},
                                            {62, 46, 14}, {56, 36, 8},  {46, 26, 6},
                                            {54, 36, 10}, {60, 46, 18}, {63, 56, 30}};
    for (int k = 0; k < LetteringSteps; ++k) p[size_t(LetteringFirst + k)] = gold[k];
    for (int k = 0; k < SkySteps; ++k) {
        const int t = k * 15 / (SkySteps - 1); // 0 to 15 from the top of the sky to its foot
        p[size_t(SkyFirst + k)] = {uint8_t(t / 3), uint8_t(1 + t / 2), uint8_t(5 + t)};
    }
    p[RimOuter] = {2, 0, 5};
    p[RimInner] = {10, 3, 12};
    return p;
}

// The scene's palette animation for cycle position c, over `palette`.
void AnimatePalette(art::Palette& palette, int c) {
    auto nearest = [](double v) {
        return int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
    };
    const int a = std::abs(BallRidgePeak - c);
    for (int i = 0; i < Positions; ++i) {
        int ridge = 63 - nearest(1.125 * std::abs(BallRidgePeak - i));
        int ridgeScaled = nearest(ridge / 56.0 * 256);
        int red = ridge - (ridgeScaled * a) / 256;
        for (int range = 0; range < 2; ++range) {
            int s = StripeClass[(i + c + 8 * range) % 16];
            int level = 96 * s;
            palette[size_t((range ? BallSecondRange : BallFirstRange) + i)] = {
                uint8_t(red), uint8_t(21 * s - (level * std::abs(BallRidgePeak - i)) / 256),
                uint8_t((level * a) / 256)};
        }
    }
}

// How a ball's surface is laid out in position indices and bands, as a
// sphere seen from the front: latitude bands of equal angle, which narrow
// towards the poles, and longitude lines that curve as they run to them.
// Where a checker square would shrink below 2 pixels, it would flicker as
// the ball spins; so along each row the longitude follows the sphere only
// while neighbouring pixels stay at most MaxStep positions apart (a square
// is 8 positions wide), and from there to the rim it goes on at that
// steepest step. Near the rim and the poles the squares thus stop shrinking
// at about 2 pixels instead of crowding into a line.
//
// A small ball shows only half a turn of positions across its front half,
// so that its squares are twice as wide and its bands half as many: there
// they are a few pixels large instead of 2 or 3.
struct SurfaceLayout {
    int bands = Bands;
    double span = Positions - 1; // positions from the left rim to the right rim
};

constexpr double MaxStep = 3.5;
constexpr double SmallBall = 30; // radius up to which a ball shows the larger squares

double RingRadius(double dy, double r) {
    return std::sqrt(std::max(r * r - dy * dy, 1e-9));
}

// The longitude of a point dx across a row of radius ring: the sphere's,
// but never steeper than `steepest` radians per pixel.
double Longitude(double dx, double ring, double steepest) {
    const double flat = 1 / steepest; // where the sphere's slope reaches the limit
    const double bend = std::sqrt(std::max(ring * ring - flat * flat, 0.0));
    const double along = std::abs(dx);
    double lon = std::asin(std::min(along, bend) / ring) + std::max(along - bend, 0.0) * steepest;
    return std::copysign(std::min(lon, Pi / 2), dx);
}

int PositionIndex(double dx, double dy, double r, const SurfaceLayout& layout) {
    const double perRadian = layout.span / Pi;
    const double lon = Longitude(dx, RingRadius(dy, r), MaxStep / perRadian);
    return std::clamp(int(std::lround((Positions - 1) / 2.0 + lon * perRadian)), 0, Positions - 1);
}

int BandIndex(double dy, double r, int bands) {
    double lat = std::asin(std::clamp(dy / r, -1.0, 1.0));
    return std::clamp(int((lat + Pi / 2) / Pi * bands), 0, bands - 1);
}

struct Offset {
    double x, y;
};

// Where the centre of pixel (x, y) lies on the round ball: across from its
// centre, and down from it with the row stretched back to a round ball's.
Offset OnBall(const Ball& b, int x, int y) {
    return {x + 0.5 - b.cx, (y + 0.5 - b.cy) * RowStretch};
}

bool Inside(const Ball& b, int x, int y) {
    const Offset p = OnBall(b, x, y);
    return p.x * p.x + p.y * p.y <= b.r * b.r;
}

int TopRow(const Ball& b) {
    return int(b.cy - b.ry());
}

int BottomRow(const Ball& b) {
    return int(b.cy + b.ry());
}

// Every band of the ball covers at least 2 of its rows, except where the
// rim cuts the first and the last.
bool BandsAreTall(const Ball& b, int bands) {
    std::vector<int> rows(size_t(bands), 0);
    for (int y = TopRow(b); y <= BottomRow(b); ++y)
        if (Inside(b, int(b.cx), y)) ++rows[size_t(BandIndex(OnBall(b, 0, y).y, b.r, bands))];
    return std::all_of(rows.begin() + 1, rows.end() - 1, [](int n) { return n >= 2; });
}

// Neighbouring pixels of every row lie at most 4 positions apart.
bool PositionsAreDense(const Ball& b, const SurfaceLayout& layout) {
    for (int y = TopRow(b); y <= BottomRow(b); ++y) {
        int last = -1;
        for (int x = int(b.cx - b.r); x <= int(b.cx + b.r); ++x) {
            if (!Inside(b, x, y)) continue;
            const Offset p = OnBall(b, x, y);
            int i = PositionIndex(p.x, p.y, b.r, layout);
            if (last >= 0 && i - last > 4) return false;
            last = i;
        }
    }
    return true;
}

// Fourteen bands, or half as many with half the span on a small ball; fewer
// where a ball is too short for them to be 2 rows high.
SurfaceLayout LayoutFor(const Ball& b) {
    SurfaceLayout layout;
    if (b.r <= SmallBall) layout.bands = Bands / 2, layout.span = (Positions - 1) / 2.0;
    while (layout.bands > 2 && !BandsAreTall(b, layout.bands)) layout.bands -= 2;
    if (!PositionsAreDense(b, layout))
        throw std::runtime_error("balls: a checker square is under 2 pixels wide");
    return layout;
}

uint8_t SurfaceIndex(double dx, double dy, double r, const SurfaceLayout& layout) {
    int band = BandIndex(dy, r, layout.bands);
    return uint8_t((band % 2 ? 128 : 16) + PositionIndex(dx, dy, r, layout));
}

// The sky's bands, softened at each edge by an ordered dither of the two
// neighbouring bands over a few rows. The dither's cells are SkyCellWidth
// pixels wide: the sky entries cost two bytes per change, so a few short
// dashes keep the edges soft for far fewer bytes than single pixels would.
constexpr double SkySpread = 0.5; // width of each blend, in bands
constexpr int SkyCellWidth = 3;

void PaintSky(art::IndexedImage& picture) {
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            double threshold = art::Bayer4(x / SkyCellWidth, y) - 0.5;
            double band = (y + 0.5) * SkySteps / 200 + threshold * SkySpread;
            picture.at(x, y) = uint8_t(SkyFirst + std::clamp(int(band), 0, SkySteps - 1));
        }
}

void PaintBallSurfaces(art::IndexedImage& picture) {
    for (const Ball& b : Balls) {
        const SurfaceLayout layout = LayoutFor(b);
        for (int y = TopRow(b); y <= BottomRow(b); ++y)
            for (int x = int(b.cx - b.r); x <= int(b.cx + b.r); ++x)
                if (Inside(b, x, y) && x >= 0 && x < 320 && y >= 0 && y < 200) {
                    const Offset p = OnBall(b, x, y);
                    picture.at(x, y) = SurfaceIndex(p.x, p.y, b.r, layout);
                }
    }
}

// The edge of every ball in a shade that does not spin: a pixel of the
// darkest rim all round where the ball meets the sky, and inside it on the
// side turned from the light (the lower right) a crescent of shadow, as
// thick as the ball is large: what lies outside the ball moved a little
// towards the light.
void PaintRims(art::IndexedImage& picture) {
    for (const Ball& b : Balls) {
        const double shift = std::max(1.5, 0.08 * b.r);
        const Ball lit{b.cx - shift * 0.7, b.cy - shift * 0.7 / RowStretch, b.r};
        auto outside = [&](int x, int y) { return !Inside(b, x, y); };
        for (int y = TopRow(b); y <= BottomRow(b); ++y)
            for (int x = int(b.cx - b.r); x <= int(b.cx + b.r); ++x) {
                if (outside(x, y)) continue;
                if (outside(x - 1, y) || outside(x + 1, y) || outside(x, y - 1) ||
                    outside(x, y + 1))
                    picture.at(x, y) = RimOuter;
                else if (!Inside(lit, x, y))
                    picture.at(x, y) = RimInner;
            }
    }
}

// A glint that stays put while the balls spin, where the light from the
// upper left is mirrored: an oval of pale grey lying along the rim, with a
// white core set towards the light, so that a crescent of grey remains on
// its lower right. Two flat tones with hard edges, like a window caught in
// glass; on the smallest balls just a white pixel or two and a grey one.
void PaintGlints(art::IndexedImage& picture) {
    constexpr double Diagonal = 0.70710678;
    for (const Ball& b : Balls) {
        const Offset spot{-0.36 * b.r, -0.40 * b.r}; // on the round ball
        const double ring = std::max(1.2, 0.11 * b.r), core = std::max(0.7, 0.06 * b.r);
        const double shift = 0.45 * (ring - core); // of the core towards the light
        // Within the oval: along the rim (lower left to upper right) it is
        // half as long again as across it.
        auto within = [&](Offset p, double radius, double towardsLight) {
            double along = (p.x - p.y) * Diagonal, across = -(p.x + p.y) * Diagonal - towardsLight;
            return std::hypot(along / 1.5, across) <= radius;
        };
        for (int y = TopRow(b); y <= BottomRow(b); ++y)
            for (int x = int(b.cx - b.r); x <= int(b.cx + b.r); ++x) {
                if (!Inside(b, x, y)) continue;
                const Offset p = OnBall(b, x, y), q{p.x - spot.x, p.y - spot.y};
                if (within(q, core, shift))
                    picture.at(x, y) = GlintCore;
                else if (within(q, ring, 0))
                    picture.at(x, y) = GlintRing;
            }
    }
}

bool IsSky(const art::IndexedImage& picture, int x, int y) {
    return x >= 0 && y >= 0 && x < 320 && y < 200 && picture.at(x, y) >= SkyFirst;
}

// Stars of five brightnesses; the brightest get a small cross of light.
void PaintStars(art::IndexedImage& picture) {
    std::mt19937 random(1225);
    std::uniform_int_distribution<int> column(0, 319), row(0, 199), brightness(0, 99);
    for (int n = 0; n < 170; ++n) {
        int x = column(random), y = row(random), b = brightness(random);
        bool clear = true;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) clear = clear && IsSky(picture, x + dx, y + dy);
        if (!clear) continue;
        int level = b < 45 ? 0 : b < 70 ? 1 : b < 85 ? 2 : b < 95 ? 3 : 4;
        picture.at(x, y) = uint8_t(StarDim + level);
        if (level == 4)
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                picture.at(x + dx, y + dy) = StarDim + 1;
    }
}

// The greeting across the top, with a margin of sky at both ends. The
// outline runs round the outside of the letters only: inside a counter
// (the holes of A, O, R) it would close a hole of a few pixels.
void PaintLettering(art::IndexedImage& picture) {
    const std::string font = art::FindFont("BebasNeue-Bold.otf", "fonts-bebas-neue");
    const art::Coverage text = art::RenderLine(font, LetteringSize, U"SEASON'S GREETINGS", 3);
    const int left = (320 - text.width) / 2, top = 8;
    auto ink = [&](int x, int y) { return text.at(x - left, y - top) >= 136; };
    // The sky reached from the edge of the box around the text without
    // crossing ink: every pixel of it that touches a letter is outline.
    const int x0 = left - 2, y0 = top - 2, w = text.width + 4, h = text.height + 4;
    std::vector<bool> outside(size_t(w * h), false);
    std::vector<std::pair<int, int>> stack = {{0, 0}};
    outside[0] = true;
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || outside[size_t(ny * w + nx)] ||
                ink(x0 + nx, y0 + ny))
                continue;
            outside[size_t(ny * w + nx)] = true;
            stack.push_back({nx, ny});
        }
    }
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            const int px = x0 + x, py = y0 + y;
            if (ink(px, py)) {
                int step = (py - top) * LetteringSteps / text.height;
                picture.at(px, py) =
                    uint8_t(LetteringFirst + std::clamp(step, 0, LetteringSteps - 1));
            } else if (outside[size_t(y * w + x)] &&
                       (ink(px - 1, py) || ink(px + 1, py) || ink(px, py - 1) || ink(px, py + 1) ||
                        ink(px - 1, py - 1))) {
                picture.at(px, py) = LetteringOutline;
            }
        }
}

} // namespace

void PaintBalls(const std::string& assets, const std::string& previews) {
    art::IndexedImage picture(320, 200);
    picture.palette = StillPalette();
    AnimatePalette(picture.palette, 1);
    PaintSky(picture);
    PaintLettering(picture);
    PaintBallSurfaces(picture);
    PaintRims(picture);
    PaintGlints(picture);
    PaintStars(picture);
    art::SaveAndReport(assets + "/balls.png", picture);
    if (previews.empty()) return;
    for (int c : {1, 30, 55, 90}) {
        art::IndexedImage frame = picture;
        AnimatePalette(frame.palette, c);
        art::SavePreview(previews + "/balls-" + std::to_string(c) + ".png", frame, 3, 3);
    }
    art::IndexedImage zoom = art::Crop(picture, 40, 70, 110, 110);
    AnimatePalette(zoom.palette, 55);
    art::SavePreview(previews + "/balls-zoom.png", zoom, 6, 6);
}

} // namespace middle
