// The asset packer on arbitrary PNG files. The bytes become a file that a
// description names; the indexed-PNG reader reads it or refuses it with an
// error that names the file, and an image it reads packs through the
// directives that take one (raw, cells, palette; picture at 320 x 200)
// into exactly the size the description gives.
//
// Chunk checksums are set right before the file is written, so that the
// fuzzer's changes reach the chunk parsing instead of stopping at the CRC.
#include <unistd.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "description.h"
#include "fuzz/scratch_folder.h"
#include "indexed_png.h"
#include "picture_code.h"

namespace {

const std::filesystem::path& Folder() {
    static const ScratchFolder folder("png");
    return folder.path;
}

void WriteFile(const std::filesystem::path& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
}

uint32_t BigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Recomputes the CRC of every whole chunk after the 8-byte signature.
std::vector<uint8_t> WithChunkCrcs(const uint8_t* data, size_t size) {
    std::vector<uint8_t> png(data, data + size);
    for (size_t at = 8; at + 12 <= png.size();) {
        uint32_t length = BigEndian(&png[at]);
        if (length > png.size() - at - 12) break;
        uint32_t crc = uint32_t(crc32(0, &png[at + 4], uInt(length + 4)));
        for (int i = 0; i < 4; ++i) png[at + 8 + length + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
        at += 12 + length;
    }
    return png;
}

void Require(bool condition) {
    if (!condition) std::abort();
}

// Packs one description over art.png and checks its size.
packer::PackedAsset Pack(const std::string& directives, size_t size) {
    std::filesystem::path description = Folder() / "Fuzz.asset";
    std::string text = "name Fuzz\nsize " + std::to_string(size) + "\n" + directives;
    WriteFile(description, text.data(), text.size());
    packer::PackedAsset asset = packer::PackDescription(description.string());
    Require(asset.bytes.size() == size);
    return asset;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> png = WithChunkCrcs(data, size);
    std::filesystem::path path = Folder() / "art.png";
    WriteFile(path, png.data(), png.size());
    art::IndexedImage image;
    try {
        image = art::ReadIndexedPng(path.string());
    } catch (const std::runtime_error& e) {
        Require(std::string(e.what()).starts_with(path.string() + ": "));
        return 0;
    }
    Require(image.width > 0 && image.height > 0);
    Require(image.pixels.size() == size_t(image.width) * size_t(image.height));
    for (const art::Rgb6& c : image.palette) Require(c.r < 64 && c.g < 64 && c.b < 64);

    std::string w = std::to_string(image.width), h = std::to_string(image.height);
    packer::PackedAsset raw =
        Pack("raw art.png " + w + " " + h + "\npalette art.png 0 256\n", image.pixels.size() + 768);
    Require(std::equal(image.pixels.begin(), image.pixels.end(), raw.bytes.begin()));
    if (image.width % 2 == 0)
        Pack("cells art.png " + std::to_string(image.width / 2) + " " + h + " 2\n",
             image.pixels.size());
    if (image.width == art::PictureWidth && image.height == art::PictureHeight) {
        size_t smallest = art::SmallestBlobSize(image);
        packer::PackedAsset picture = Pack("picture art.png\n", smallest);
        Require(picture.bytes.back() == art::PictureEndByte);
    }
    return 0;
}
