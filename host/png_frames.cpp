#include "png_frames.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "error.h"
#include "options.h"
#include "pc/display.h"

namespace host {

namespace {

int64_t ParseFrame(std::string_view text, std::string_view list) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1)
        throw Error{UsageExitCode, "--png-frames: \"" + std::string(text) + "\" in \"" +
                                       std::string(list) + "\" is not a frame number"};
    return value;
}

constexpr png_uint_32 PixelsPerUnitAcross = 6, PixelsPerUnitDown = 5;

void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

} // namespace

FrameSelection::FrameSelection(std::string_view list) {
    if (list == "all") {
        all_ = true;
        return;
    }
    size_t pos = 0;
    while (pos <= list.size()) {
        size_t comma = list.find(',', pos);
        if (comma == std::string_view::npos) comma = list.size();
        std::string_view item = list.substr(pos, comma - pos);
        size_t dash = item.find('-');
        int64_t first = ParseFrame(item.substr(0, dash), list);
        int64_t last =
            dash == std::string_view::npos ? first : ParseFrame(item.substr(dash + 1), list);
        if (last < first)
            throw Error{UsageExitCode,
                        "--png-frames: the range \"" + std::string(item) + "\" runs backwards"};
        ranges_.emplace_back(first, last);
        pos = comma + 1;
    }
}

bool FrameSelection::contains(int64_t frame) const {
    if (all_) return true;
    for (const auto& [first, last] : ranges_)
        if (frame >= first && frame <= last) return true;
    return false;
}

std::string FramePngPath(const std::string& dir, int64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06lld.png", static_cast<long long>(frame));
    return dir + name;
}

namespace {

// A prepared PNG: its header fields, palette and rows.
struct PngPicture {
    int width = 0, height = 0;
    std::vector<png_color> palette;
    std::vector<const uint8_t*> rows;
};

// Writes the picture through libpng, whose errors return here by longjmp;
// nothing of this function's own changes after setjmp.
bool WritePng(FILE* file, const PngPicture& picture) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, picture.palette.data(), int(picture.palette.size()));
    // Both screens are shown 4:3, so a pixel is 5 wide to 6 high: 6 pixels
    // per unit across, 5 down.
    png_set_pHYs(png, info, PixelsPerUnitAcross, PixelsPerUnitDown, PNG_RESOLUTION_UNKNOWN);
    png_write_info(png, info);
    for (const uint8_t* row : picture.rows) png_write_row(png, row);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

void WriteFramePng(const std::string& path, const pc::Machine& machine, int64_t frame) {
    const pc::Vga& vga = machine.vga();
    PngPicture picture;
    for (int i = 0; i < 256; ++i)
        picture.palette.push_back({pc::DacLevelTo8(vga.dac()[size_t(i) * 3]),
                                   pc::DacLevelTo8(vga.dac()[size_t(i) * 3 + 1]),
                                   pc::DacLevelTo8(vga.dac()[size_t(i) * 3 + 2])});
    std::vector<uint8_t> entries;
    const uint8_t* pixels = vga.screen();
    picture.width = 320;
    picture.height = 200;
    if (!vga.graphics()) {
        pc::RenderTextEntries(vga, frame, entries);
        pixels = entries.data();
        picture.width = pc::TextPixelWidth;
        picture.height = pc::TextPixelHeight;
    }
    for (int y = 0; y < picture.height; ++y)
        picture.rows.push_back(pixels + size_t(y) * size_t(picture.width));
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw Error(OutputExitCode, "cannot write " + path + ": " + std::strerror(errno));
    errno = 0;
    bool written = WritePng(file, picture);
    int error = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        // A picture cut short is no picture.
        unlink(path.c_str());
        throw Error(OutputExitCode,
                    "writing " + path + " failed: " + std::strerror(error ? error : EIO));
    }
}

} // namespace host
