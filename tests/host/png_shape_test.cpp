// Frame PNGs of both screens, as libpng writes the PNG frames and as the
// web edition writes them uncompressed: indexed, the DAC as palette, each
// pixel's colour what the monitor shows, and a pHYs chunk giving the 5:6
// pixel shape of a 4:3 picture.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/picture_scale.h"
#include "host/png_frames.h"
#include "host/stored_png.h"
#include "pc/display.h"
#include "vga/video.h"

namespace {

struct ReadPng {
    png_uint_32 width = 0, height = 0, perUnitX = 0, perUnitY = 0;
    int colourType = -1, unit = -1;
    bool hasPhys = false;
    std::vector<uint32_t> colours; // 0xRRGGBB per pixel, through the palette
};

// Reads through libpng, whose errors return here by longjmp: nothing is
// left for this function to release but libpng's own structures.
ReadPng ReadFrom(FILE* file) {
    ReadPng out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return ReadPng{};
    }
    png_init_io(png, file);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    out.width = png_get_image_width(png, info);
    out.height = png_get_image_height(png, info);
    out.colourType = png_get_color_type(png, info);
    out.hasPhys = png_get_pHYs(png, info, &out.perUnitX, &out.perUnitY, &out.unit) != 0;
    png_colorp palette = nullptr;
    int entries = 0;
    png_get_PLTE(png, info, &palette, &entries);
    png_bytepp rows = png_get_rows(png, info);
    for (png_uint_32 y = 0; y < out.height && out.colourType == PNG_COLOR_TYPE_RGB; ++y)
        for (png_uint_32 x = 0; x < out.width; ++x) {
            const png_byte* c = &rows[y][x * 3];
            out.colours.push_back(uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
        }
    for (png_uint_32 y = 0; y < out.height && entries == 256; ++y)
        for (png_uint_32 x = 0; x < out.width; ++x) {
            const png_color& c = palette[rows[y][x]];
            out.colours.push_back(uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue);
        }
    png_destroy_read_struct(&png, &info, nullptr);
    return out;
}

ReadPng Read(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return ReadPng{};
    ReadPng out = ReadFrom(file);
    std::fclose(file);
    return out;
}

// Puts a screen in place: a pattern in mode 13h, or the prompt-like text
// screen with a few colours and a collapsed line height.
void PrepareMode13h(pc::Machine&) {
    pc::SetVideoMode(0x13);
    for (int i = 0; i < 64000; ++i) Screen[i] = uint8_t(i * 13);
    SetColor(13, 10, 40, 63);
}

void PrepareText(pc::Machine& machine) {
    uint8_t* text = machine.vga().textMemory();
    const char message[] = "Select detail level:";
    for (size_t i = 0; i + 1 < sizeof message; ++i) {
        text[i * 2] = uint8_t(message[i]);
        text[i * 2 + 1] = uint8_t(0x1E + i % 3); // yellow, cyan, white on blue
    }
}

void WriteStoredPng(const std::string& path, const pc::Machine& machine, int64_t frame) {
    std::vector<uint8_t> png = host::StoredPng(host::TakeFramePicture(machine, frame));
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    EXPECT_EQ(std::fwrite(png.data(), 1, png.size(), file), png.size());
    std::fclose(file);
}

} // namespace

TEST(FramePng, BothScreensIndexedAsShownWithTheirPixelShape) {
    struct Writer {
        const char* name;
        void (*write)(const std::string&, const pc::Machine&, int64_t);
    };
    auto libpng = [](const std::string& path, const pc::Machine& machine, int64_t frame) {
        host::WriteFramePng(path, machine, frame);
    };
    const Writer writers[] = {{"libpng", libpng}, {"stored", WriteStoredPng}};
    struct Case {
        const char* name;
        void (*prepare)(pc::Machine&);
        png_uint_32 width, height;
    };
    const Case cases[] = {{"mode 13h", PrepareMode13h, 320, 200},
                          {"text", PrepareText, pc::TextPixelWidth, pc::TextPixelHeight}};
    for (const Writer& writer : writers)
        for (const Case& c : cases) {
            SCOPED_TRACE(writer.name);
            pc::Machine machine;
            c.prepare(machine);
            std::string path =
                ::testing::TempDir() + "frostnight-shape-test-" + writer.name + ".png";
            writer.write(path, machine, 3);
            ReadPng png = Read(path);
            std::remove(path.c_str());
            EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE) << c.name;
            ASSERT_EQ(png.width, c.width) << c.name;
            ASSERT_EQ(png.height, c.height) << c.name;
            // 6 pixels per unit across and 5 down: a pixel is 5 wide by 6 high.
            EXPECT_TRUE(png.hasPhys) << c.name;
            EXPECT_EQ(png.unit, PNG_RESOLUTION_UNKNOWN) << c.name;
            EXPECT_EQ(png.perUnitX * 5, png.perUnitY * 6)
                << c.name << ": " << png.perUnitX << ":" << png.perUnitY;
            pc::RgbImage shown;
            pc::RenderScreen(machine.vga(), 3, shown);
            EXPECT_TRUE(png.colours == shown.pixels)
                << c.name << ": colours differ from the screen";
        }
}

// The enlarged copy beside the exact PNG: 4:3 at 320 x 240 times the scale,
// RGB, the screen enlarged as the window enlarges it; the exact PNG beside
// it unchanged.
TEST(FramePng, EnlargedCopyIsTheScreenAsTheWindowEnlargesIt) {
    struct Case {
        const char* name;
        void (*prepare)(pc::Machine&);
        int scale;
    };
    const Case cases[] = {
        {"mode 13h", PrepareMode13h, 3}, {"mode 13h", PrepareMode13h, 1}, {"text", PrepareText, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(c.scale));
        pc::Machine machine;
        c.prepare(machine);
        std::string path = ::testing::TempDir() + "frostnight-scaled-test.png";
        std::string scaledPath = host::ScaledPngPath(path, c.scale);
        EXPECT_EQ(scaledPath, ::testing::TempDir() + "frostnight-scaled-test-" +
                                  std::to_string(320 * c.scale) + "x" +
                                  std::to_string(240 * c.scale) + ".png");
        host::WriteFramePng(path, machine, 3, c.scale);
        ReadPng exact = Read(path), scaled = Read(scaledPath);
        std::remove(path.c_str());
        std::remove(scaledPath.c_str());
        pc::RgbImage shown;
        pc::RenderScreen(machine.vga(), 3, shown);
        EXPECT_EQ(exact.colourType, PNG_COLOR_TYPE_PALETTE);
        EXPECT_TRUE(exact.colours == shown.pixels);
        EXPECT_EQ(scaled.colourType, PNG_COLOR_TYPE_RGB);
        ASSERT_EQ(scaled.width, png_uint_32(320 * c.scale));
        ASSERT_EQ(scaled.height, png_uint_32(240 * c.scale));
        std::vector<uint32_t> enlarged(size_t(scaled.width) * scaled.height);
        host::PictureScaler().scale(shown, int(scaled.width), int(scaled.height), enlarged.data(),
                                    int(scaled.width));
        EXPECT_TRUE(scaled.colours == enlarged);
    }
}
