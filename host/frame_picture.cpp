/*
 * Copies what the machine shows into a FramePicture, or tests whether an earlier copy still
 * matches. Both convert the DAC the same way, so comparing gives the same answer as taking the
 * picture anew.
 */
#include "frame_picture.h"

#include <cstring>

#include "pc/display.h"

namespace host {

void TakeFramePicture(const pc::Machine& machine, int64_t frame, FramePicture& picture) {
    const pc::Vga& vga = machine.vga();
    for (size_t i = 0; i < picture.palette.size(); ++i)
        picture.palette[i] = pc::DacLevelTo8(vga.dac()[i]);
    if (vga.graphics()) {
        picture.width = pc::Vga::GraphicsWidth;
        picture.height = pc::Vga::GraphicsHeight;
        picture.pixels.assign(vga.screen(), vga.screen() + pc::Vga::GraphicsBytes);
    } else {
        picture.width = pc::TextPixelWidth;
        picture.height = pc::TextPixelHeight;
        pc::RenderTextEntries(vga, frame, picture.pixels);
    }
}

bool ShowsPicture(const pc::Machine& machine, int64_t frame, const FramePicture& picture) {
    const pc::Vga& vga = machine.vga();
    // Text pixels exist only once rendered, so this path takes a whole new picture.
    if (!vga.graphics()) return TakeFramePicture(machine, frame) == picture;
    // The size is tested before memcmp: a default picture has no pixels to read.
    if (picture.width != pc::Vga::GraphicsWidth || picture.height != pc::Vga::GraphicsHeight ||
        std::memcmp(picture.pixels.data(), vga.screen(), pc::Vga::GraphicsBytes) != 0)
        return false;
    for (size_t i = 0; i < picture.palette.size(); ++i)
        if (picture.palette[i] != pc::DacLevelTo8(vga.dac()[i])) return false;
    return true;
}

} // namespace host
