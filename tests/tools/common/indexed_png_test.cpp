// The PNG files of the art keep 6-bit palette levels: each level has one
// 8-bit value, reading gives back what was written, and values that stand
// for no level are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "indexed_png.h"

namespace {

TEST(IndexedPng, EachLevelHasOneEightBitValueAndNoOtherValueIsALevel) {
    std::set<int> values;
    for (int v = 0; v < 64; ++v) {
        uint8_t c = art::LevelTo8(uint8_t(v));
        EXPECT_EQ(art::LevelFrom8(c), v) << "level " << v;
        values.insert(c);
    }
    EXPECT_EQ(*values.begin(), 0);
    EXPECT_EQ(*values.rbegin(), 255);
    for (int c = 0; c < 256; ++c)
        if (!values.count(c)) {
            EXPECT_EQ(art::LevelFrom8(uint8_t(c)), -1) << "value " << c;
        }
}

TEST(IndexedPng, WrittenImageReadsBackWithPixelsAndPalette) {
    art::IndexedImage image(7, 3);
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t(i * 37);
    for (int i = 0; i < 256; ++i)
        image.palette[size_t(i)] = {uint8_t(i % 64), uint8_t(63 - i % 64), uint8_t(i / 4)};
    std::string path =
        (std::filesystem::temp_directory_path() / "indexed_png_test_roundtrip.png").string();
    art::WriteIndexedPng(path, image);
    art::IndexedImage back = art::ReadIndexedPng(path);
    std::filesystem::remove(path);
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, image.pixels);
    EXPECT_EQ(back.palette, image.palette);
}

} // namespace
