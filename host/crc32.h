// CRC-32 as zlib and PNG compute it (polynomial 0xEDB88320, reflected,
// initial and final value inverted). On processors with carry-less
// multiplication the bulk is folded 64 bytes at a time, several times
// faster than zlib's table-driven loop; elsewhere zlib does it all.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// The CRC of `size` bytes continued from `crc` (0 to start).
uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t size);

} // namespace host
