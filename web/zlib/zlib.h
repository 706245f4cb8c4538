// The one zlib function that the shared frame log uses, for the web
// edition, which links no zlib: CRC-32 as zlib computes it (reflected
// polynomial EDB88320h, the running value passed back in).
#pragma once

#include <cstddef>

using uInt = unsigned int;
using uLong = unsigned long;
using Bytef = unsigned char;

uLong crc32(uLong crc, const Bytef* data, uInt size);
