#include "png_frames.h"

#include <png.h>

#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "options.h"
#include "pc/display.h"

namespace host {

namespace {

int64_t ParseFrame(std::string_view text, std::string_view list) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1)
        throw UsageError{"--png-frames: \"" + std::string(text) + "\" in \"" + std::string(list) +
                         "\" is not a frame number"};
    return value;
}

struct PngWriter {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() {
        if (png) png_destroy_write_struct(&png, &info);
        if (file) std::fclose(file);
    }
};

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
            throw UsageError{"--png-frames: the range \"" + std::string(item) +
                             "\" runs backwards"};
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

void WriteFramePng(const std::string& path, const pc::Machine& machine, int64_t frame) {
    const pc::Vga& vga = machine.vga();
    PngWriter w;
    // Row data must outlive the longjmp target, so it is prepared first.
    pc::RgbImage rgb;
    std::vector<uint8_t> rows;
    int width = 320, height = 200;
    if (!vga.graphics()) {
        pc::RenderScreen(vga, frame, rgb);
        width = rgb.width;
        height = rgb.height;
        rows.resize(size_t(width) * size_t(height) * 3);
        for (size_t i = 0; i < rgb.pixels.size(); ++i) {
            rows[i * 3] = uint8_t(rgb.pixels[i] >> 16);
            rows[i * 3 + 1] = uint8_t(rgb.pixels[i] >> 8);
            rows[i * 3 + 2] = uint8_t(rgb.pixels[i]);
        }
    }
    w.file = std::fopen(path.c_str(), "wb");
    if (!w.file) throw std::runtime_error("cannot write " + path);
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, nullptr);
    w.info = png_create_info_struct(w.png);
    if (setjmp(png_jmpbuf(w.png))) throw std::runtime_error("writing " + path + " failed");
    png_init_io(w.png, w.file);
    if (vga.graphics()) {
        png_set_IHDR(w.png, w.info, 320, 200, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_color palette[256];
        for (int i = 0; i < 256; ++i)
            palette[i] = {pc::DacLevelTo8(vga.dac()[size_t(i) * 3]),
                          pc::DacLevelTo8(vga.dac()[size_t(i) * 3 + 1]),
                          pc::DacLevelTo8(vga.dac()[size_t(i) * 3 + 2])};
        png_set_PLTE(w.png, w.info, palette, 256);
        png_write_info(w.png, w.info);
        for (int y = 0; y < 200; ++y)
            png_write_row(w.png, const_cast<uint8_t*>(vga.screen()) + y * 320);
    } else {
        png_set_IHDR(w.png, w.info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(w.png, w.info);
        for (int y = 0; y < height; ++y)
            png_write_row(w.png, rows.data() + size_t(y) * size_t(width) * 3);
    }
    png_write_end(w.png, w.info);
    if (std::fflush(w.file) != 0) throw std::runtime_error("writing " + path + " failed");
}

} // namespace host
