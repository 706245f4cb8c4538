#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "host/frame_log.h"
#include "host/options.h"
#include "host/png_frames.h"
#include "indexed_png.h"
#include "vga/video.h"

TEST(FrameSelection, NumbersRangesAndAll) {
    host::FrameSelection some("3,10-12");
    for (int64_t f : {3, 10, 11, 12}) EXPECT_TRUE(some.contains(f)) << f;
    for (int64_t f : {1, 2, 4, 9, 13}) EXPECT_FALSE(some.contains(f)) << f;
    EXPECT_TRUE(host::FrameSelection("all").contains(123456));
    for (const char* bad : {"", "0", "a", "3,", "5-2", "1-", "-4"})
        EXPECT_THROW(host::FrameSelection{bad}, host::Error) << bad;
}

TEST(FramePng, ModeThirteenIsTheScreenBytesWithTheDacPalette) {
    pc::Machine machine;
    pc::SetVideoMode(0x13);
    for (int i = 0; i < 64000; ++i) Screen[i] = uint8_t(i * 7);
    SetColor(7, 63, 1, 32);
    std::string path =
        (std::filesystem::temp_directory_path() / "frostnight-frame-test.png").string();
    host::WriteFramePng(path, machine, 1);
    art::IndexedImage image = art::ReadIndexedPng(path);
    std::remove(path.c_str());
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 200);
    EXPECT_TRUE(std::equal(image.pixels.begin(), image.pixels.end(), Screen));
    EXPECT_EQ(image.palette[7], (art::Rgb6{63, 1, 32}));
}

TEST(FrameLog, LinesNameModeSceneAndChecksums) {
    pc::Machine machine;
    std::string text = host::FrameLogLine(machine, 1, "");
    EXPECT_EQ(text.substr(0, 9), "1 0 text ");
    EXPECT_EQ(text.substr(text.size() - 3), " 79") << text;
    pc::SetVideoMode(0x13);
    std::string before = host::FrameLogLine(machine, 2, "snowfall");
    Screen[63999] = 1;
    std::string after = host::FrameLogLine(machine, 2, "snowfall");
    EXPECT_NE(before, after);
    EXPECT_NE(before.find(" 13h snowfall "), std::string::npos) << before;
}
