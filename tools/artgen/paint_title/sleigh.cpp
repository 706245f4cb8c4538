// The sleigh silhouette: two reindeer at a gallop drawing a sleigh with its
// driver and his sack, heading left; three frames of the gallop.
#include "title.h"

namespace title {

namespace {

// One reindeer, 10 columns: antlers, head and body, then two rows of legs
// for each frame (stretched out, under the body, gathered).
const char* const DeerBody[5] = {
    "x.x.......", ".xx.......", "xxx.....x.", "..xxxxxxx.", "..xxxxxxx.",
};
const char* const DeerLegs[3][2] = {
    {".x.....x..", "x.......x."},
    {"..x...x...", "..x...x..."},
    {"...x.xx...", "...xx.x..."},
};

// The sleigh from column 22: driver with his cap, the sack, the curled
// runner in front.
const char* const Sleigh[7] = {
    "..........##..........", ".........###...##.....", "..##.....##...####....",
    ".#..#..#############..", ".#...##############...", "..#...############....",
    "...#################..",
};

} // namespace

art::IndexedImage PaintSleigh(const art::Palette& palette) {
    art::IndexedImage img(SleighWidth * SleighFrames, SleighHeight, 0);
    img.palette = palette;
    for (int f = 0; f < SleighFrames; ++f) {
        auto put = [&](int x, int y) { img.at(f * SleighWidth + x, y) = Silhouette; };
        for (int deer = 0; deer < 2; ++deer) {
            int left = deer * 11;
            // the second reindeer is half a stride behind the first
            int legs = deer == 0 ? f : 2 - f;
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 10; ++x)
                    if (DeerBody[y][x] == 'x') put(left + x, y);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 10; ++x)
                    if (DeerLegs[legs][y][x] == 'x') put(left + x, 5 + y);
        }
        // the traces between the animals and to the sleigh
        put(10, 3);
        for (int x = 21; x < 24; ++x) put(x, 3);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 22; ++x)
                if (Sleigh[y][x] == '#') put(24 + x, y);
    }
    return img;
}

} // namespace title
