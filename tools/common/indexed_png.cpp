/*
 * Converts between images in memory and indexed PNG files through libpng. Writing checks the pixel
 * count, widens the palette levels to 8 bits and stores the rows; reading checks the signature and
 * colour type, maps the palette back and then checks the pixels against it. libpng reports an
 * error by jumping back to the setjmp in the function at work, which frees the libpng structures
 * and throws an exception with the path and message.
 */
#include "indexed_png.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace art {

// Rounds to the nearest level, then accepts it only if it maps back to c. For 130 the level is 32,
// which gives 130 again; 131 also rounds to 32 and so returns -1.
int LevelFrom8(uint8_t c) {
    int v = (c * 63 + 127) / 255;
    return LevelTo8(uint8_t(v)) == c ? v : -1;
}

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw std::runtime_error(path + ": " + what);
}

void OnPngError(png_structp png, png_const_charp message) {
    auto* what = static_cast<std::string*>(png_get_error_ptr(png));
    *what = message;
    // libpng requires that an error handler does not return, so the message is saved first and
    // control then jumps to the caller's setjmp.
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

} // namespace

void WriteIndexedPng(const std::string& path, const IndexedImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != size_t(image.width) * size_t(image.height))
        Fail(path, "image has no pixels or a wrong pixel count");
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) Fail(path, "cannot be written");
    std::string error;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        Fail(path, "PNG error: " + error);
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {LevelTo8(image.palette[size_t(i)].r), LevelTo8(image.palette[size_t(i)].g),
                      LevelTo8(image.palette[size_t(i)].b)};
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.pixels.data() + size_t(y) * size_t(image.width));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only now, and FileCloser drops the result of fclose, so
    // this is where a late write error is noticed.
    if (std::fflush(file.get()) != 0) Fail(path, "write failed");
}

IndexedImage ReadIndexedPng(const std::string& path) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) Fail(path, "cannot be opened");
    unsigned char signature[8];
    if (std::fread(signature, 1, 8, file.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0)
        Fail(path, "is not a PNG file");
    std::string error;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    png_infop info = png_create_info_struct(png);
    // The image and the row list are made before setjmp, so a jump back does not skip their
    // destructors.
    IndexedImage image;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        Fail(path, "PNG error: " + error);
    }
    png_init_io(png, file.get());
    // The signature check has already consumed these 8 bytes, so libpng must not expect them
    // again.
    png_set_sig_bytes(png, 8);
    png_set_user_limits(png, 4096, 4096);
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
        png_destroy_read_struct(&png, &info, nullptr);
        Fail(path, "is not an indexed-colour PNG");
    }
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) png_set_interlace_handling(png);
    // Unpacks pixels of 1, 2 or 4 bits to one index per byte, the layout that the row pointers
    // below rely on.
    if (png_get_bit_depth(png, info) < 8) png_set_packing(png);
    png_read_update_info(png, info);
    image.width = int(png_get_image_width(png, info));
    image.height = int(png_get_image_height(png, info));
    image.pixels.assign(size_t(image.width) * size_t(image.height), 0);
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    for (int i = 0; i < count && i < 256; ++i) {
        int r = LevelFrom8(colours[i].red), g = LevelFrom8(colours[i].green),
            b = LevelFrom8(colours[i].blue);
        if (r < 0 || g < 0 || b < 0) {
            // This error does not pass through the setjmp branch, so the structures are freed here
            // before the throw.
            png_destroy_read_struct(&png, &info, nullptr);
            Fail(path, "palette entry " + std::to_string(i) + " is not a 6-bit VGA colour");
        }
        image.palette[size_t(i)] = {uint8_t(r), uint8_t(g), uint8_t(b)};
    }
    rows.resize(size_t(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[size_t(y)] = image.pixels.data() + size_t(y) * size_t(image.width);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    // With 16 stored colours, for example, index 15 passes and 16 is refused.
    for (uint8_t p : image.pixels)
        if (p >= count) Fail(path, "a pixel uses an index beyond the stored palette");
    return image;
}

} // namespace art
