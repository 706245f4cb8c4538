// CRC-32 as zlib and PNG compute it (polynomial 0xEDB88320, reflected,
// initial and final value inverted), with no library: on processors with
// carry-less multiplication the bulk is folded 64 bytes at a time; the rest,
// and everything elsewhere (the web build), goes through tables eight bytes
// at a time. The frame log checksums 64 KB a frame, which a bytewise loop
// would make the slowest part of a fast run.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// The CRC of `size` bytes continued from `crc` (0 to start).
uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t size);
// The same by the tables alone, as processors without the fold take it.
uint32_t TableCrc32(uint32_t crc, const uint8_t* data, size_t size);

} // namespace host
