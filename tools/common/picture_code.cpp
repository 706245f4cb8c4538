#include "picture_code.h"

#include <algorithm>

namespace art {

namespace {

constexpr int LongestRun = 63;
constexpr uint8_t RunCode = 192;
constexpr size_t PaletteBytes = 768;

// One stretch of equal pixels within a row, possibly longer than a run
// code holds.
struct Stretch {
    uint8_t value;
    int count;
};

std::vector<Stretch> RowStretches(const std::vector<uint8_t>& pixels, int width) {
    std::vector<Stretch> stretches;
    for (size_t start = 0; width > 0 && start + size_t(width) <= pixels.size();
         start += size_t(width)) {
        const uint8_t* row = pixels.data() + start;
        for (int x = 0; x < width;) {
            int n = 1;
            while (x + n < width && row[x + n] == row[x]) ++n;
            stretches.push_back({row[x], n});
            x += n;
        }
    }
    return stretches;
}

bool CanBePlain(const Stretch& s) {
    return s.value < RunCode;
}

// Fewest bytes for a stretch: runs of 63, and a last single pixel below 192
// as a plain byte.
size_t SmallestCost(const Stretch& s) {
    size_t full = size_t(s.count / LongestRun), rest = size_t(s.count % LongestRun);
    return 2 * full + (rest == 0 ? 0 : rest == 1 && CanBePlain(s) ? 1 : 2);
}

// Most bytes for a stretch: every pixel a run of one.
size_t LargestCost(const Stretch& s) {
    return 2 * size_t(s.count);
}

// Codes a stretch in exactly `cost` bytes: an odd cost takes one plain
// pixel, the rest is cost / 2 runs, each as long as the pixels left allow.
// Any cost from SmallestCost to LargestCost works, odd ones only below 192.
void CodeStretch(const Stretch& s, size_t cost, std::vector<uint8_t>& out) {
    int left = s.count;
    if (cost % 2 == 1) {
        out.push_back(s.value);
        --left;
    }
    for (int runs = int(cost / 2); runs > 0; --runs) {
        int n = std::min(LongestRun, left - (runs - 1));
        out.push_back(uint8_t(RunCode + n));
        out.push_back(s.value);
        left -= n;
    }
}

// Bytes that each stretch adds to its smallest code so that the whole code
// grows by `extra`. Stretches below 192 can grow by any amount up to their
// largest cost, the others only by even amounts, so those take an even
// share and the first kind the rest. Empty when no split reaches `extra`.
std::optional<std::vector<size_t>> SharePadding(const std::vector<Stretch>& stretches, size_t extra,
                                                std::string& why) {
    size_t roomPlain = 0, roomRuns = 0;
    for (const Stretch& s : stretches)
        (CanBePlain(s) ? roomPlain : roomRuns) += LargestCost(s) - SmallestCost(s);
    if (extra > roomPlain + roomRuns) {
        why = "at most " + std::to_string(roomPlain + roomRuns) + " bytes of padding fit";
        return std::nullopt;
    }
    // Run-only stretches take the even part of what the others cannot hold;
    // an odd amount is left over only when there are no others at all.
    size_t forRuns = extra <= roomPlain ? 0 : (extra - roomPlain + 1) / 2 * 2;
    if (forRuns > extra) {
        why = "every pixel has an index of 192 or more, so only an even number of bytes of "
              "padding fits";
        return std::nullopt;
    }
    size_t forPlain = extra - forRuns;
    std::vector<size_t> shares;
    for (const Stretch& s : stretches) {
        size_t& pool = CanBePlain(s) ? forPlain : forRuns;
        size_t share = std::min(pool, LargestCost(s) - SmallestCost(s));
        pool -= share;
        shares.push_back(share);
    }
    return shares;
}

size_t SmallestCodeSize(const std::vector<Stretch>& stretches) {
    size_t size = 0;
    for (const Stretch& s : stretches) size += SmallestCost(s);
    return size;
}

void AppendPalette(const IndexedImage& image, std::vector<uint8_t>& out) {
    for (const Rgb6& c : image.palette) {
        out.push_back(c.r);
        out.push_back(c.g);
        out.push_back(c.b);
    }
}

} // namespace

std::vector<uint8_t> CodePixels(const std::vector<uint8_t>& pixels, int width) {
    std::vector<uint8_t> code;
    for (const Stretch& s : RowStretches(pixels, width)) CodeStretch(s, SmallestCost(s), code);
    return code;
}

size_t SmallestBlobSize(const IndexedImage& image) {
    return PaletteBytes + SmallestCodeSize(RowStretches(image.pixels, image.width)) + 1;
}

std::optional<std::vector<uint8_t>> CodePicture(const IndexedImage& image, size_t size,
                                                std::string& why) {
    if (image.width != PictureWidth || image.height != PictureHeight) {
        why = "a picture must be 320 x 200 pixels, this one is " + std::to_string(image.width) +
              " x " + std::to_string(image.height);
        return std::nullopt;
    }
    std::vector<Stretch> stretches = RowStretches(image.pixels, image.width);
    size_t smallest = PaletteBytes + SmallestCodeSize(stretches) + 1;
    if (smallest > size) {
        why = "the picture needs at least " + std::to_string(smallest) + " bytes, " +
              std::to_string(smallest - size) + " more than the " + std::to_string(size) +
              " it has; simplify the art (fewer colour changes per row)";
        return std::nullopt;
    }
    std::string padWhy;
    auto shares = SharePadding(stretches, size - smallest, padWhy);
    if (!shares) {
        why = "the picture cannot be padded from " + std::to_string(smallest) + " to " +
              std::to_string(size) + " bytes: " + padWhy;
        return std::nullopt;
    }
    std::vector<uint8_t> blob;
    blob.reserve(size);
    AppendPalette(image, blob);
    for (size_t i = 0; i < stretches.size(); ++i)
        CodeStretch(stretches[i], SmallestCost(stretches[i]) + (*shares)[i], blob);
    blob.push_back(PictureEndByte);
    return blob;
}

} // namespace art
