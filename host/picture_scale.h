// The emulated picture at the size the window shows it, made on the
// processor so that the window draws it once, pixel for pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/display.h"

namespace host {

// Scales pictures to w x h: each pixel enlarged to a block of whole numbers
// (as large as fits), the small rest by linear filtering where two blocks
// meet, so that the picture stays sharp at any size. Keeps what it worked
// out for the latest sizes.
class PictureScaler {
  public:
    // `image` at w x h into `out`, whose rows are `pitch` pixels apart.
    void scale(const pc::RgbImage& image, int w, int h, uint32_t* out, int pitch);

  private:
    // Where an output pixel takes its colour from: source pixels a and b
    // and b's weight out of 256.
    struct Tap {
        int a, b, weight;
    };
    static std::vector<Tap> Taps(int count, int size);

    int sourceW_ = 0, sourceH_ = 0, w_ = 0, h_ = 0;
    std::vector<Tap> columns_, rows_;
    std::vector<uint32_t> across_; // each source row at the output's width
};

} // namespace host
