#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "host/crc32.h"

// Both paths, the fold with the tables after it and the tables alone, must
// equal zlib's CRC for every length (whole and partial 16-byte and 8-byte
// blocks, below and above the 64 bytes the fold needs), at every
// alignment, and when continued from an earlier CRC.
TEST(Crc32, EqualsZlibAtAnyLengthAlignmentAndStart) {
    std::vector<uint8_t> data(65536 + 32);
    uint32_t state = 1;
    for (uint8_t& byte : data) {
        state = state * 1103515245 + 12345;
        byte = uint8_t(state >> 16);
    }
    const size_t lengths[] = {0,  1,  15,  16,  17,  63,  64,   65,
                              79, 80, 127, 128, 129, 768, 4000, 64000};
    for (size_t offset = 0; offset < 17; ++offset)
        for (size_t length : lengths)
            for (uint32_t start : {0u, 0xDEADBEEFu}) {
                const uint8_t* p = data.data() + offset;
                uint32_t zlib = uint32_t(crc32(start, p, uInt(length)));
                EXPECT_EQ(host::Crc32(start, p, length), zlib)
                    << "offset " << offset << " length " << length << " start " << start;
                EXPECT_EQ(host::TableCrc32(start, p, length), zlib)
                    << "tables: offset " << offset << " length " << length << " start " << start;
            }
    std::vector<uint8_t> zeros(64000, 0), ones(64000, 0xFF);
    for (const auto* block : {&zeros, &ones}) {
        uint32_t zlib = uint32_t(crc32(0, block->data(), uInt(block->size())));
        EXPECT_EQ(host::Crc32(0, block->data(), block->size()), zlib);
        EXPECT_EQ(host::TableCrc32(0, block->data(), block->size()), zlib);
    }
}
