// DecodePicture on arbitrary blobs. The blob lies at WorkBuffer offset 0 as
// the driver puts it there; the rest of WorkBuffer is zero, and every zero
// byte is a plain pixel, so every blob ends. Blobs longer than the shared
// area of WorkBuffer (40000 bytes) are not tried: a whole 64 KiB of runs of
// count 0 never ends, on the real machine as here.
//
// Checked: the screen is what the picture format says, and nothing outside
// screen bytes 0 to 63999 changed: neither the blob nor the rest of the
// A000h segment nor the segments around them (8000h to BFFFFh, from the
// staging buffer to the text screen).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "vga/video.h"

namespace {

constexpr size_t SharedArea = 40000;
constexpr size_t PaletteBytes = 768;
constexpr uint8_t Guard = 0xA5;

// The picture format read independently: plain bytes below 192, runs of
// 192 + n then the value, cut at the end of the screen; offsets into
// WorkBuffer wrap at 64 KiB.
std::vector<uint8_t> Expected(const uint8_t* work) {
    std::vector<uint8_t> screen(ScreenBytes);
    size_t s = PaletteBytes, d = 0;
    while (d < size_t(ScreenBytes)) {
        uint8_t c = work[s++ & 0xFFFF];
        size_t count = 1;
        if (c >= 192) {
            count = std::min<size_t>(c - 192, size_t(ScreenBytes) - d);
            c = work[s++ & 0xFFFF];
        }
        std::memset(screen.data() + d, c, count);
        d += count;
    }
    return screen;
}

uint8_t* const GuardStart = pc::SegmentBase(0x8000);
uint8_t* const GuardEnd = pc::SegmentBase(0xC000);

bool Untouched(const uint8_t* from, size_t count, uint8_t value) {
    static const std::vector<uint8_t> zeros(0x10000, 0),
        guards(size_t(GuardEnd - GuardStart), Guard);
    return std::memcmp(from, (value ? guards : zeros).data(), count) == 0;
}

void Require(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > SharedArea) return 0;
    std::memset(GuardStart, Guard, size_t(GuardEnd - GuardStart));
    std::memset(WorkBuffer, 0, 0x10000);
    if (size) std::memcpy(WorkBuffer, data, size);
    std::vector<uint8_t> expected = Expected(WorkBuffer);

    DecodePicture();

    Require(std::memcmp(Screen, expected.data(), ScreenBytes) == 0);
    Require(size == 0 || std::memcmp(WorkBuffer, data, size) == 0);
    Require(Untouched(WorkBuffer + size, 0x10000 - size, 0));
    Require(Untouched(GuardStart, size_t(WorkBuffer - GuardStart), Guard));
    Require(
        Untouched(Screen + ScreenBytes, size_t(GuardEnd - Screen) - size_t(ScreenBytes), Guard));
    return 0;
}
