// The picture coder: what it writes must decode back to the pixels, be as
// short as the code allows, and pad to every size that a blob can have.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "picture_code.h"

namespace {

using art::IndexedImage;

constexpr int W = art::PictureWidth;
constexpr int H = art::PictureHeight;

// Decodes the codes from byte 768 on as the demo does: a byte of 192 or
// more is a run of (byte AND 63) pixels of the next byte, any other byte is
// one pixel; it stops when the screen is full. Returns nothing for a code
// that overruns the blob or the screen.
std::optional<std::vector<uint8_t>> Decode(const std::vector<uint8_t>& blob, size_t* used) {
    std::vector<uint8_t> screen;
    size_t s = 768;
    while (screen.size() < size_t(W * H)) {
        if (s >= blob.size()) return std::nullopt;
        uint8_t c = blob[s++];
        if (c >= 192) {
            if (s >= blob.size()) return std::nullopt;
            screen.insert(screen.end(), size_t(c & 63), blob[s++]);
        } else {
            screen.push_back(c);
        }
        if (screen.size() > size_t(W * H)) return std::nullopt;
    }
    *used = s;
    return screen;
}

// The habits of the delivered code that the packer promises: no run of
// count 0, none crossing a row end, and a single pixel of 192 or above as a
// run of one.
void ExpectRowByRow(const std::vector<uint8_t>& blob) {
    int x = 0;
    for (size_t s = 768; s + 1 < blob.size();) {
        int count = 1;
        if (blob[s] >= 192) {
            count = blob[s] & 63;
            ASSERT_GT(count, 0) << "count-0 run at " << s;
            s += 2;
        } else {
            s += 1;
        }
        x += count;
        ASSERT_LE(x, W) << "run crosses a row end at " << s;
        if (x == W) x = 0;
    }
}

struct Picture {
    const char* name;
    std::function<uint8_t(int x, int y)> pixel;
};

void PrintTo(const Picture& picture, std::ostream* out) {
    *out << picture.name;
}

IndexedImage Paint(const Picture& picture) {
    IndexedImage image(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) image.at(x, y) = picture.pixel(x, y);
    for (int i = 0; i < 256; ++i) image.palette[size_t(i)] = {uint8_t(i % 64), uint8_t(i / 4), 7};
    return image;
}

// Rows made of stretches of the given lengths and indices, the last one
// reaching the row end.
std::function<uint8_t(int, int)> Stretches(std::vector<std::pair<int, uint8_t>> parts) {
    return [parts](int x, int) {
        for (auto [length, index] : parts) {
            if (x < length) return index;
            x -= length;
        }
        return parts.back().second;
    };
}

const Picture Pictures[] = {
    {"runs of 63, 64, 127, 128 and the rest", Stretches({{63, 5}, {64, 6}, {127, 7}, {66, 8}})},
    {"same runs of 192 and above", Stretches({{63, 200}, {64, 201}, {127, 255}, {66, 192}})},
    {"indices 191, 192 and 255 side by side",
     [](int x, int y) {
         return uint8_t(std::array{191, 192, 255}[size_t(x + y) % 3]);
     }},
    {"single pixel at each row end",
     [](int x, int y) {
         return uint8_t(x == W - 1 ? 192 + y % 64 : y % 2 ? 191 : 0);
     }},
    {"a different index in every pixel", [](int x, int y) { return uint8_t(x * 7 + y); }},
    {"one colour, 128", Stretches({{W, 128}})},
    {"pairs below 192", [](int x, int) { return uint8_t(x / 2 % 2 ? 190 : 3); }},
};

class PictureCode : public testing::TestWithParam<Picture> {};

TEST_P(PictureCode, SmallestBlobDecodesToThePixelsInRowByRowCode) {
    IndexedImage image = Paint(GetParam());
    size_t smallest = art::SmallestBlobSize(image);
    std::string why;
    auto blob = art::CodePicture(image, smallest, why);
    ASSERT_TRUE(blob) << why;
    ASSERT_EQ(blob->size(), smallest);
    EXPECT_EQ(blob->back(), art::PictureEndByte);
    for (size_t i = 0; i < 256; ++i) {
        EXPECT_EQ((*blob)[3 * i], image.palette[i].r);
        EXPECT_EQ((*blob)[3 * i + 1], image.palette[i].g);
        EXPECT_EQ((*blob)[3 * i + 2], image.palette[i].b);
    }
    size_t used = 0;
    EXPECT_EQ(Decode(*blob, &used), image.pixels);
    EXPECT_EQ(used, blob->size() - 1) << "the codes must end right before the end byte";
    ExpectRowByRow(*blob);
}

TEST_P(PictureCode, PaddedBlobsDecodeToThePixelsAtEverySize) {
    IndexedImage image = Paint(GetParam());
    size_t smallest = art::SmallestBlobSize(image);
    bool evenOnly =
        std::all_of(image.pixels.begin(), image.pixels.end(), [](uint8_t p) { return p >= 192; });
    for (size_t extra : {1, 2, 3, 4, 5, 17, 1000, 5001, 40000}) {
        size_t size = smallest + extra;
        if (size > 128769) continue;
        std::string why;
        auto blob = art::CodePicture(image, size, why);
        if (evenOnly && extra % 2 == 1) {
            EXPECT_FALSE(blob) << "extra " << extra;
            EXPECT_NE(why.find("even"), std::string::npos) << why;
            continue;
        }
        ASSERT_TRUE(blob) << "extra " << extra << ": " << why;
        ASSERT_EQ(blob->size(), size);
        size_t used = 0;
        EXPECT_EQ(Decode(*blob, &used), image.pixels) << "extra " << extra;
        EXPECT_EQ(used, size - 1) << "extra " << extra;
        ExpectRowByRow(*blob);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureCode, testing::ValuesIn(Pictures));

// Smallest code sizes worked out by hand for one row of one stretch: runs
// of 63 cost two bytes, a lone last pixel below 192 one.
TEST(PictureCodeSize, IsTheSmallestPossible) {
    struct Case {
        int length;
        uint8_t index;
        size_t bytes;
    } cases[] = {
        {1, 191, 1},  {1, 192, 2},  {2, 5, 2},      {63, 5, 2},   {64, 5, 3},
        {64, 200, 4}, {65, 5, 4},   {126, 5, 4},    {127, 5, 5},  {127, 255, 6},
        {128, 5, 6},  {320, 5, 12}, {320, 192, 12}, {316, 5, 11},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> row(size_t(c.length), c.index);
        EXPECT_EQ(art::CodePixels(row, c.length).size(), c.bytes)
            << c.length << " pixels of " << int(c.index);
    }
    EXPECT_EQ(art::CodePixels({200}, 1), (std::vector<uint8_t>{193, 200}));
    EXPECT_EQ(art::CodePixels({191}, 1), (std::vector<uint8_t>{191}));
}

TEST(PictureCodeErrors, TooBigSaysByHowMuchAndWrongSizeIsRefused) {
    IndexedImage noisy = Paint(Pictures[4]);
    size_t smallest = art::SmallestBlobSize(noisy);
    std::string why;
    EXPECT_FALSE(art::CodePicture(noisy, smallest - 37, why));
    EXPECT_NE(why.find("37 more"), std::string::npos) << why;

    IndexedImage flat = Paint(Pictures[5]);
    EXPECT_FALSE(art::CodePicture(flat, 128770, why));
    EXPECT_NE(why.find("at most"), std::string::npos) << why;
    EXPECT_TRUE(art::CodePicture(flat, 128769, why)) << why;

    EXPECT_FALSE(art::CodePicture(IndexedImage(320, 199), 30000, why));
    EXPECT_NE(why.find("320 x 199"), std::string::npos) << why;
}

} // namespace
