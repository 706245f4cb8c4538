// The window's parts that need no display: its title, the notices drawn
// over the picture, and the icon.
#include <gtest/gtest.h>

#include <set>

#include "host/icon.h"
#include "host/notice_picture.h"
#include "host/window.h"
#include "host/window_notice.h"
#include "rom_font.h"

// Each row fixes one rule of the title: without a scene the separator is left out as well, and the
// two states add up, with the Esc hint before the pause.
TEST(WindowTitle, NamesTheSceneAndWhatTheShowWaitsFor) {
    struct Case {
        const char* scene;
        bool awaitingEsc, paused;
        const char* title;
    };
    const Case cases[] = {
        {"", false, false, "Frostnight"},
        {"snowfall", false, false, "Frostnight - snowfall"},
        {"snowfall", false, true, "Frostnight - snowfall (paused)"},
        {"scroller", true, false, "Frostnight - scroller (Esc to go on)"},
        {"scroller", true, true, "Frostnight - scroller (Esc to go on) (paused)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::WindowTitle(c.scene, " - ", c.awaitingEsc, c.paused), c.title);
}

TEST(Notice, TextIsTheFontsGlyphsInsideAMargin) {
    // The last two texts are edge cases: code 1 must be drawn as its font glyph like a letter, and
    // an empty text still gives a box, 2 * m wide and 16 + 2 * m high.
    for (std::string text : {"Paused (P to go on)", "Esc to go on", "Volume 40%", "\x01", ""}) {
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;
        host::DrawNotice(text, width, height, pixels);
        const int m = host::NoticeMargin;
        ASSERT_EQ(width, int(text.size()) * 8 + 2 * m) << text;
        ASSERT_EQ(height, 16 + 2 * m) << text;
        ASSERT_EQ(pixels.size(), size_t(width * height));
        // The top left pixel lies in the margin, where no glyph reaches, so it serves as the
        // background colour for the comparison below.
        const uint32_t box = pixels[0];
        EXPECT_LT(box >> 24, 255u) << "the box lets the picture show through";
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int cx = x - m, cy = y - m;
                // The range checks come first so that the margin never indexes the text or the
                // font. A glyph is 16 bytes, one per row, with the leftmost pixel in the top bit:
                // cx = 10 is character 1, column 2, mask 0x20.
                bool lit = cx >= 0 && cy >= 0 && cx < int(text.size()) * 8 && cy < 16 &&
                           (assets::TextFont[uint8_t(text[size_t(cx / 8)]) * 16 + cy] &
                            (0x80 >> (cx % 8)));
                uint32_t pixel = pixels[size_t(y * width + x)];
                // Checked both ways: a lit font bit must differ from the box, and every other
                // pixel, margin included, must equal it exactly.
                ASSERT_EQ(pixel != box, lit) << text << " at " << x << "," << y;
                if (lit) {
                    ASSERT_EQ(pixel >> 24, 255u) << "text is opaque";
                }
            }
    }
}

TEST(Icon, RoundedSquareOpaqueInsideClearAtTheCornersAtEverySize) {
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        std::vector<uint32_t> icon = host::DrawIcon(size);
        ASSERT_EQ(icon.size(), size_t(size * size));
        auto at = [&](int x, int y) { return icon[size_t(y * size + x)]; };
        for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(at(x, y) >> 24, 0u) << size << ": corner " << x << "," << y;
        EXPECT_EQ(at(size / 2, size / 2) >> 24, 255u) << size;
        // With the corners clear, an opaque middle of the top row shows that the square reaches
        // the edge and only its corners are cut.
        EXPECT_EQ(at(size / 2, 0) >> 24, 255u) << size << ": top edge";
        std::set<uint32_t> colours(icon.begin(), icon.end());
        // Sizes 16 and 24 have fewer pixels to shade, so 12 colours are enough there.
        EXPECT_GE(colours.size(), size_t(size >= 32 ? 32 : 12))
            << size << ": a picture, not a flat square";
    }
}

// --integer-scale: whole factors both ways, inside the output and centred,
// the height's factor the largest that fits, the width's the one whose
// shape is nearest 4:3 among those that fit; where 4:3 can be had exactly
// (factors 5 across and 6 down, for both screens) it is.
TEST(IntegerScale, WholeFactorsNearestFourByThreeCentred) {
    struct Source {
        int w, h;
    };
    for (Source source : {Source{320, 200}, Source{640, 400}})
        for (int outputW = 320; outputW <= 3840; outputW += 97)
            for (int outputH = 200; outputH <= 2160; outputH += 89) {
                SDL_Rect r = host::IntegerPictureRect(outputW, outputH, source.w, source.h);
                std::string where = std::to_string(source.w) + " in " + std::to_string(outputW) +
                                    "x" + std::to_string(outputH);
                ASSERT_EQ(r.w % source.w, 0) << where;
                ASSERT_EQ(r.h % source.h, 0) << where;
                int across = r.w / source.w, down = r.h / source.h;
                // The factor stays at least 1 even when the output is smaller than the source, as
                // with 640x400 in 320x200. The picture then overhangs, so the fit checks below
                // apply only where one whole copy fits.
                ASSERT_GE(across, 1) << where;
                if (outputW >= source.w) {
                    ASSERT_LE(r.w, outputW) << where;
                }
                if (outputH >= source.h) {
                    ASSERT_LE(r.h, outputH) << where;
                    ASSERT_GT(source.h * (down + 1), outputH) << where << ": a larger factor fits";
                }
                // Compared doubled to stay in integers; an odd remainder may put the picture half
                // a pixel off. 320 in 417 leaves 97, so x = 48 gives 96 + 320 - 417 = -1.
                ASSERT_LE(std::abs(2 * r.x + r.w - outputW), 1) << where;
                ASSERT_LE(std::abs(2 * r.y + r.h - outputH), 1) << where;
                // The height is already settled, so only the width factor varies here. The 1e-9
                // lets equal distances pass despite rounding.
                double shape = double(r.w) / r.h;
                for (int other = 1; other * source.w <= outputW; ++other)
                    ASSERT_LE(std::abs(shape - 4.0 / 3),
                              std::abs(double(other * source.w) / r.h - 4.0 / 3) + 1e-9)
                        << where << ": factor " << other << " is nearer 4:3 than " << across;
            }
    // 1200 / 200 gives 6 down, and 5 across makes 1600, so 1600 * 3 = 1200 * 4 = 4800.
    SDL_Rect exact = host::IntegerPictureRect(1600, 1200, 320, 200);
    EXPECT_EQ(exact.w * 3, exact.h * 4) << "5 x 6 pixels: " << exact.w << "x" << exact.h;
    SDL_Rect text = host::IntegerPictureRect(3200, 2400, 640, 400);
    EXPECT_EQ(text.w * 3, text.h * 4) << "text, 6 down: " << text.w << "x" << text.h;
}
