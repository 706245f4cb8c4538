#include "frame_picture.h"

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

} // namespace host
