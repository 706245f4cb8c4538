/*
 * Wraps a palette-indexed picture in PNG chunks without compressing it. StoredPng prefixes each
 * row with a filter byte, StoredZlib frames those bytes as a zlib stream, and PutChunk adds length
 * and CRC. Everything is built in memory, chunk by chunk in file order.
 */
#include "stored_png.h"

#include <algorithm>
#include <string_view>

#include "crc32.h"

namespace host {

namespace {

// Most significant byte first, as PNG fields and zlib's checksum both need: 320 becomes 00 00 01
// 40.
void Put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data) {
    Put32(out, uint32_t(data.size()));
    // The CRC covers the type and the data but not the length, so the start is taken after the
    // length is written.
    size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(0, out.data() + start, out.size() - start));
}

// The zlib stream of `raw` in stored blocks of at most 65535 bytes each.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
    constexpr size_t Block = 65535;
    std::vector<uint8_t> out = {0x78, 0x01}; // deflate, 32 KB window, no preset dictionary
    size_t at = 0;
    // The body runs at least once, so empty input still gets a final block. 64200 bytes (200 rows
    // of 321) fit in one block; 256400 (400 of 641) take four, the last holding 59795.
    do {
        size_t length = std::min(Block, raw.size() - at);
        bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0); // BFINAL, BTYPE 00: stored
        out.push_back(uint8_t(length));
        out.push_back(uint8_t(length >> 8));
        // The length's complement follows it, low byte first like the length; a decoder rejects a
        // block where they disagree.
        out.push_back(uint8_t(~length));
        out.push_back(uint8_t(~length >> 8));
        out.insert(out.end(), raw.begin() + long(at), raw.begin() + long(at + length));
        at += length;
    } while (at < raw.size());
    uint32_t a = 1, b = 0; // Adler-32
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32(out, b << 16 | a);
    return out;
}

} // namespace

std::vector<uint8_t> StoredPng(const FramePicture& picture) {
    std::vector<uint8_t> header, physical;
    Put32(header, uint32_t(picture.width));
    Put32(header, uint32_t(picture.height));
    header.insert(header.end(), {8, 3, 0, 0, 0}); // 8-bit indices, no interlace
    Put32(physical, PixelsPerUnitAcross);
    Put32(physical, PixelsPerUnitDown);
    physical.push_back(0); // the unit is unknown: only the shape counts
    // Each row: filter type 0 (none), then its pixels.
    std::vector<uint8_t> rows;
    rows.reserve(picture.pixels.size() + size_t(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        rows.push_back(0);
        auto row = picture.pixels.begin() + long(y) * picture.width;
        rows.insert(rows.end(), row, row + picture.width);
    }
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(png, "IHDR", header);
    PutChunk(png, "pHYs", physical);
    // The palette must come before IDAT for indexed colour.
    PutChunk(png, "PLTE", std::vector<uint8_t>(picture.palette.begin(), picture.palette.end()));
    PutChunk(png, "IDAT", StoredZlib(rows));
    PutChunk(png, "IEND", {});
    return png;
}

} // namespace host
