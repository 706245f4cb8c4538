// A frame's picture as an indexed PNG without compression: the rows in
// deflate's stored blocks, which every PNG reader takes, with the same
// chunks as the PNG frames (the 256-entry palette, pHYs). For the web
// edition, which has no libpng: a mode 13h frame is 64 KB, a text-mode
// frame 257 KB.
#pragma once

#include <cstdint>
#include <vector>

#include "frame_picture.h"

namespace host {

std::vector<uint8_t> StoredPng(const FramePicture& picture);

} // namespace host
