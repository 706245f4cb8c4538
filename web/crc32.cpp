#include "zlib/zlib.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Slicing by eight: Tables[k][b] is the CRC of byte b followed by k zero
// bytes, so that eight bytes take eight lookups and no bit loop. The frame
// log checksums 64 KB a frame, which a bytewise loop makes the slowest part
// of a fast run.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

constexpr CrcTables MakeTables() {
    CrcTables tables{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tables[0][n] = c;
    }
    for (uint32_t n = 0; n < 256; ++n)
        for (int k = 1; k < 8; ++k)
            tables[k][n] = tables[0][tables[k - 1][n] & 0xFF] ^ (tables[k - 1][n] >> 8);
    return tables;
}

constexpr CrcTables Tables = MakeTables();

} // namespace

// As zlib's: crc32(0, nullptr, 0) is the start value 0.
uLong crc32(uLong crc, const Bytef* data, uInt size) {
    if (!data) return 0;
    uint32_t c = uint32_t(crc) ^ 0xFFFFFFFFu;
    uInt i = 0;
    for (; i + 8 <= size; i += 8) {
        uint32_t low, high; // little-endian, as wasm is
        std::memcpy(&low, data + i, 4);
        std::memcpy(&high, data + i + 4, 4);
        low ^= c;
        c = Tables[7][low & 0xFF] ^ Tables[6][low >> 8 & 0xFF] ^ Tables[5][low >> 16 & 0xFF] ^
            Tables[4][low >> 24] ^ Tables[3][high & 0xFF] ^ Tables[2][high >> 8 & 0xFF] ^
            Tables[1][high >> 16 & 0xFF] ^ Tables[0][high >> 24];
    }
    for (; i < size; ++i) c = Tables[0][(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}
