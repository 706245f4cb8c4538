// The window's parts that need no display: its title, the notices drawn
// over the picture, and the icon.
#include <gtest/gtest.h>

#include <set>

#include "host/icon.h"
#include "host/window.h"
#include "host/window_notice.h"
#include "rom_font.h"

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

TEST(WindowNotice, TextIsTheFontsGlyphsInsideAMargin) {
    for (std::string text : {"Paused (P to go on)", "Volume 40%", "\x01", ""}) {
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;
        host::WindowNotice::Render(text, width, height, pixels);
        const int m = host::WindowNotice::Margin;
        ASSERT_EQ(width, int(text.size()) * 8 + 2 * m) << text;
        ASSERT_EQ(height, 16 + 2 * m) << text;
        ASSERT_EQ(pixels.size(), size_t(width * height));
        const uint32_t box = pixels[0];
        EXPECT_LT(box >> 24, 255u) << "the box lets the picture show through";
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int cx = x - m, cy = y - m;
                bool lit = cx >= 0 && cy >= 0 && cx < int(text.size()) * 8 && cy < 16 &&
                           (assets::TextFont[uint8_t(text[size_t(cx / 8)]) * 16 + cy] &
                            (0x80 >> (cx % 8)));
                uint32_t pixel = pixels[size_t(y * width + x)];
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
        EXPECT_EQ(at(size / 2, 0) >> 24, 255u) << size << ": top edge";
        std::set<uint32_t> colours(icon.begin(), icon.end());
        EXPECT_GE(colours.size(), size_t(size >= 32 ? 32 : 12))
            << size << ": a picture, not a flat square";
    }
}
