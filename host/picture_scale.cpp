#include "picture_scale.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// p and q mixed, q weighing `weight` of 256, each channel rounded.
uint32_t Mix(uint32_t p, uint32_t q, int weight) {
    if (weight == 0) return p;
    uint32_t w = uint32_t(weight), v = 256 - w;
    uint32_t redBlue = ((p & 0xFF00FF) * v + (q & 0xFF00FF) * w + 0x800080) >> 8 & 0xFF00FF;
    uint32_t green = ((p & 0x00FF00) * v + (q & 0x00FF00) * w + 0x008000) >> 8 & 0x00FF00;
    return redBlue | green;
}

} // namespace

// For each of `size` output pixels over `count` source pixels, each
// enlarged by the whole number that fits.
std::vector<PictureScaler::Tap> PictureScaler::Taps(int count, int size) {
    int factor = std::max(1, size / count), enlarged = count * factor;
    std::vector<Tap> taps(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) {
        // The centre of output pixel i in the enlarged picture, as a
        // linear filter samples it.
        double v = (i + 0.5) * enlarged / size - 0.5;
        int first = std::clamp(int(std::floor(v)), 0, enlarged - 1);
        int second = std::min(first + 1, enlarged - 1);
        int weight = std::clamp(int(std::lround((v - first) * 256)), 0, 256);
        int a = first / factor, b = second / factor;
        taps[size_t(i)] = {a, b, a == b ? 0 : weight};
    }
    return taps;
}

void PictureScaler::scale(const pc::RgbImage& image, int w, int h, uint32_t* out, int pitch) {
    if (image.width != sourceW_ || image.height != sourceH_ || w != w_ || h != h_) {
        columns_ = Taps(image.width, w);
        rows_ = Taps(image.height, h);
        across_.resize(size_t(w) * size_t(image.height));
        sourceW_ = image.width;
        sourceH_ = image.height;
        w_ = w;
        h_ = h;
    }
    // Each source row across once; the output rows are copies of one or
    // mixes of two.
    for (int y = 0; y < image.height; ++y) {
        const uint32_t* source = &image.pixels[size_t(y) * size_t(image.width)];
        uint32_t* row = &across_[size_t(y) * size_t(w)];
        for (int x = 0; x < w; ++x) {
            const Tap& t = columns_[size_t(x)];
            row[x] = Mix(source[t.a], source[t.b], t.weight);
        }
    }
    for (int y = 0; y < h; ++y) {
        const Tap& t = rows_[size_t(y)];
        const uint32_t* a = &across_[size_t(t.a) * size_t(w)];
        const uint32_t* b = &across_[size_t(t.b) * size_t(w)];
        uint32_t* row = out + size_t(y) * size_t(pitch);
        if (t.weight == 0)
            std::copy(a, a + w, row);
        else
            for (int x = 0; x < w; ++x) row[x] = Mix(a[x], b[x], t.weight);
    }
}

} // namespace host
