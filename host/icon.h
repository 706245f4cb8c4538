// The program's icon, drawn in code so that the window and the installed
// icon files come from one picture at every size: a pine on a snowy hill
// under a full moon, on a rounded night-blue square.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

// size x size pixels, 0xAARRGGBB, row by row (straight, not premultiplied alpha).
std::vector<uint32_t> DrawIcon(int size);

} // namespace host
