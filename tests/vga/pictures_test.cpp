// The picture decoder, the start-up staging and the committed pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "assets.h"
#include "indexed_png.h"
#include "pc/machine.h"
#include "vga/video.h"

namespace {

// 320 x 200 pixels of one byte each; the 65536 bytes that the tests fill and compare leave 1536
// beyond them, where a write past the picture shows.
constexpr int ScreenPixels = 64000;

// A blob in the making: a palette of zeros, then codes, counting pixels.
struct BlobBuilder {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(768, 0);
    int pixels = 0;

    // `b` has to stay below 192: from there on a byte is the count of a run and takes the next
    // byte as its value. A single pixel of 200 therefore needs run(1, 200).
    BlobBuilder& plain(uint8_t b) {
        bytes.push_back(b);
        ++pixels;
        return *this;
    }
    // `count` goes from 0 to 63, giving the code bytes 192 to 255; 64 would wrap round to a plain
    // 0.
    BlobBuilder& run(int count, uint8_t v) {
        bytes.push_back(uint8_t(192 + count));
        bytes.push_back(v);
        pixels += count;
        return *this;
    }
    // Runs of `v` up to the end of the screen, then the end byte.
    BlobBuilder& finish(uint8_t v, uint8_t endByte = 12) {
        while (pixels < ScreenPixels) run(std::min(63, ScreenPixels - pixels), v);
        // Left out of `pixels`, since the picture is already full when this byte comes.
        bytes.push_back(endByte);
        return *this;
    }
};

class Decoder : public ::testing::Test {
  protected:
    pc::Machine machine;

    // Decodes onto a screen pre-filled with `canvas`, whose bytes past the
    // visible 64000 also hold it.
    void Decode(const std::vector<uint8_t>& blob, uint8_t canvas = 0xAA) {
        // The canvas value marks the bytes that decoding leaves alone, so a test can tell an
        // unwritten byte from a written one as long as its blob doesn't use that value.
        std::memset(Screen, canvas, 65536);
        std::memcpy(WorkBuffer, blob.data(), blob.size());
        DecodePicture();
    }
};

TEST_F(Decoder, CodesOfTheFormat) {
    struct Case {
        const char* what;
        BlobBuilder blob;
        std::vector<uint8_t> expected; // the first screen bytes
    };
    // In the first case the bytes are 192 7 5 6. A decoder that drew the 192, or skipped it
    // without its value byte, would put something other than 5 on the first pixel.
    std::vector<Case> cases = {
        {"run of count 0 writes nothing and takes two bytes",
         BlobBuilder().run(0, 7).plain(5).plain(6),
         {5, 6}},
        {"run byte 255 writes 63 pixels", BlobBuilder().run(63, 9).plain(4),
         [] {
             std::vector<uint8_t> v(63, 9);
             v.push_back(4);
             return v;
         }()},
        {"193 200 is one pixel of 200", BlobBuilder().run(1, 200).plain(3), {200, 3}},
        {"plain 191 is one pixel of 191",
         BlobBuilder().plain(191).plain(0).plain(191),
         {191, 0, 191}},
    };
    for (Case& c : cases) {
        // The filler 1 appears in none of the expected lists, so finding it right behind them
        // proves that the codes made exactly that many pixels, no more and no fewer.
        Decode(c.blob.finish(1).bytes);
        for (size_t i = 0; i < c.expected.size(); ++i)
            ASSERT_EQ(Screen[i], c.expected[i]) << c.what << ", pixel " << i;
        EXPECT_EQ(Screen[c.expected.size()], 1) << c.what << ": the filler follows";
        EXPECT_EQ(Screen[ScreenPixels - 1], 1) << c.what;
        EXPECT_EQ(Screen[ScreenPixels], 0xAA) << c.what;
    }
}

TEST_F(Decoder, TheEndByteIsNeverRead) {
    BlobBuilder a, b;
    a.plain(17).finish(2, 12);
    b.plain(17).finish(2, 190); // would be a pixel if it were read
    Decode(a.bytes);
    // All 65536 bytes are kept, not just the visible ones: an end byte drawn at offset 64000 would
    // be 12 in one decode and 190 in the other.
    std::vector<uint8_t> first(Screen, Screen + 65536);
    Decode(b.bytes);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), Screen));
}

TEST_F(Decoder, DecodingLeavesThePaletteAlone) {
    BlobBuilder blob;
    // The palette must not be all zeros here, or loading it by mistake could pass unnoticed on
    // entries that are black already.
    for (int i = 0; i < 768; ++i) blob.bytes[size_t(i)] = uint8_t(i % 64);
    blob.finish(3);
    SetColor(3, 1, 2, 3);
    const std::array<uint8_t, 768> before = machine.vga().dac();
    Decode(blob.bytes);
    EXPECT_EQ(machine.vga().dac(), before);
}

// A malformed blob whose run passes the end of the screen: the run is cut
// at pixel 64000 and decoding stops there.
TEST_F(Decoder, RunPastTheEndOfTheScreenStopsThere) {
    // Runs of 4 fill exactly 63990 pixels: 1015 full runs make 63945 and the last one is shortened
    // to 45.
    BlobBuilder blob;
    while (blob.pixels < ScreenPixels - 10)
        blob.run(std::min(63, ScreenPixels - 10 - blob.pixels), 4);
    // Only 10 of the 63 pixels of value 8 still fit; the other 53 must be dropped, and neither 9
    // nor 10 may appear.
    blob.run(63, 8).run(63, 9).plain(10); // codes that must not be decoded
    Decode(blob.bytes);
    for (int i = ScreenPixels - 10; i < ScreenPixels; ++i) ASSERT_EQ(Screen[i], 8) << i;
    for (int i = ScreenPixels; i < 65536; ++i) ASSERT_EQ(Screen[i], 0xAA) << "byte " << i;
    // The last pixel of the filler, which shows that the run of 8 began at 63990 and not earlier.
    EXPECT_EQ(Screen[ScreenPixels - 11], 4);
}

TEST(StageAssets, PlacesTheTitleAssets) {
    pc::Machine machine;
    StageAssets();
    EXPECT_EQ(std::memcmp(LogoImage, assets::LogoImage, sizeof LogoImage), 0);
    struct Block {
        const uint8_t* data;
        size_t size;
        size_t offset;
    };
    // Compared only after the whole staging, so a block overwritten by its neighbour would be
    // noticed. The middle block has 43276 - 40000 = 3276 bytes before the lettering begins.
    for (const Block& b :
         {Block{assets::DayPicture, sizeof assets::DayPicture, 0},
          Block{assets::SleighFramesAndMoonImage, sizeof assets::SleighFramesAndMoonImage, 40000},
          Block{assets::LetteringImage, sizeof assets::LetteringImage, 43276}})
        EXPECT_EQ(std::memcmp(WorkBuffer + b.offset, b.data, b.size), 0) << "offset " << b.offset;
}

// Every committed picture decodes to exactly its PNG and brings its palette.
TEST(CommittedPictures, DecodeToTheirArt) {
    // The size is stored beside the pointer because sizeof gives the blob's length only on the
    // array itself.
    struct Picture {
        const uint8_t* blob;
        size_t size;
        const char* png;
    };
    const Picture pictures[] = {
        {assets::DayPicture, sizeof assets::DayPicture, "title/day.png"},
        {assets::NightPicture, sizeof assets::NightPicture, "title/night.png"},
        {assets::SpritePicture, sizeof assets::SpritePicture, "middle/sprite.png"},
        {assets::BallsPicture, sizeof assets::BallsPicture, "middle/balls.png"},
        {assets::EqualizerPicture, sizeof assets::EqualizerPicture, "closing/equalizer.png"},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.png);
        art::IndexedImage art =
            art::ReadIndexedPng(std::string(FROSTNIGHT_SOURCE_DIR) + "/assets/" + p.png);
        // Has to hold before the comparison below, which reads as many screen bytes as the art has
        // pixels.
        ASSERT_EQ(art.pixels.size(), size_t(ScreenPixels));
        pc::Machine machine;
        std::memcpy(WorkBuffer, p.blob, p.size);
        DecodePicture();
        EXPECT_TRUE(std::equal(art.pixels.begin(), art.pixels.end(), Screen));
        // Decoding doesn't touch the palette, so it takes this separate call to bring the blob's
        // colours into the target arrays.
        LoadTargetPalette();
        for (int i = 0; i < 256; ++i) {
            art::Rgb6 target{TargetRed[i], TargetGreen[i], TargetBlue[i]};
            ASSERT_EQ(target, art.palette[size_t(i)]) << "entry " << i;
        }
    }
}

} // namespace
