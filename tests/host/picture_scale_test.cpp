#include <gtest/gtest.h>

#include <vector>

#include "host/picture_scale.h"

namespace {

pc::RgbImage Picture(int width, int height, uint32_t (*colour)(int x, int y)) {
    pc::RgbImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.pixels.push_back(colour(x, y));
    return image;
}

uint32_t Channel(uint32_t pixel, int shift) {
    return pixel >> shift & 0xFF;
}

} // namespace

// The window's picture at the sizes it is shown (one scaler for both
// pictures of a size, as the window keeps one): whole multiples are plain
// enlargements; between them a flat picture stays flat, every pixel lies
// between the two source pixels it falls between, and a block's inside
// keeps its source pixel, so the picture stays sharp.
TEST(PictureScaler, EnlargesByWholeNumbersAndFiltersOnlyWhereBlocksMeet) {
    struct Size {
        int sourceW, sourceH, w, h;
    };
    const Size sizes[] = {{320, 200, 960, 600}, {320, 200, 960, 720}, {320, 200, 1440, 1080},
                          {640, 400, 960, 720}, {320, 200, 320, 200}, {640, 400, 1280, 800}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message()
                     << size.sourceW << "x" << size.sourceH << " at " << size.w << "x" << size.h);
        // Rows a few pixels apart, as a texture's may be.
        int pitch = size.w + 3;
        std::vector<uint32_t> rows(size_t(pitch) * size_t(size.h));
        host::PictureScaler scaler;
        scaler.scale(Picture(size.sourceW, size.sourceH, [](int, int) { return 0x4080C0u; }),
                     size.w, size.h, rows.data(), pitch);
        std::vector<uint32_t> out;
        for (int y = 0; y < size.h; ++y)
            out.insert(out.end(), rows.begin() + y * pitch, rows.begin() + y * pitch + size.w);
        EXPECT_EQ(std::count(out.begin(), out.end(), 0x4080C0u), std::ptrdiff_t(out.size()));

        // Stripes: black and white rows and columns alternating.
        pc::RgbImage stripes = Picture(size.sourceW, size.sourceH, [](int x, int y) {
            return (x + y) % 2 ? 0xFFFFFFu : 0x000000u;
        });
        scaler.scale(stripes, size.w, size.h, rows.data(), pitch);
        out.clear();
        for (int y = 0; y < size.h; ++y)
            out.insert(out.end(), rows.begin() + y * pitch, rows.begin() + y * pitch + size.w);
        int across = size.w / size.sourceW, down = size.h / size.sourceH;
        bool whole = size.w % size.sourceW == 0 && size.h % size.sourceH == 0;
        int wrong = 0;
        for (int y = 0; y < size.h; ++y)
            for (int x = 0; x < size.w; ++x) {
                uint32_t pixel = out[size_t(y) * size_t(size.w) + size_t(x)];
                bool grey = Channel(pixel, 16) == Channel(pixel, 8) &&
                            Channel(pixel, 8) == Channel(pixel, 0);
                // The centre of a block: its source pixel, never a mix.
                int sx = int((x + 0.5) * size.sourceW / size.w),
                    sy = int((y + 0.5) * size.sourceH / size.h);
                double fx = (x + 0.5) * size.sourceW / size.w - sx,
                       fy = (y + 0.5) * size.sourceH / size.h - sy;
                bool inside = std::abs(fx - 0.5) * across < across / 2.0 - 0.5 &&
                              std::abs(fy - 0.5) * down < down / 2.0 - 0.5;
                uint32_t source = stripes.pixels[size_t(sy) * size_t(size.sourceW) + size_t(sx)];
                if (!grey || ((whole || inside) && pixel != source)) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}
