/*
 * Formats one text line per frame and appends finished lines to the output file. Text frames are
 * summed afresh each time, while mode 13h frames go through a kept copy of screen and palette, so
 * one FrameLogLines object has to serve the whole run for that copy to save work.
 */
#include "frame_log.h"

#include <cinttypes>
#include <cstring>

#include "crc32.h"

namespace host {

namespace {

uint32_t Crc(const uint8_t* data, size_t size) {
    return Crc32(0, data, size);
}

} // namespace

std::string FrameLogLines::line(const pc::Machine& machine, int64_t frame,
                                const std::string& marker) {
    const pc::Vga& vga = machine.vga();
    char line[160];
    const char* scene = marker.empty() ? "-" : marker.c_str();
    long long time = pc::ToMicroseconds(machine.now());
    if (!vga.graphics()) {
        std::snprintf(line, sizeof line, "%" PRId64 " %lld text %s %08x %d", frame, time, scene,
                      Crc(vga.textMemory(), pc::Vga::TextBytes), vga.crtc(pc::MaxScanLineRegister));
        return line;
    }
    const uint8_t* screen = vga.screen();
    // summed_ comes first because screen_ is empty before the first graphics frame and memcmp
    // would read beyond it. Text frames return earlier and leave the kept copy as it was.
    if (!summed_ || std::memcmp(screen_.data(), screen, pc::Vga::GraphicsBytes) != 0) {
        screen_.assign(screen, screen + pc::Vga::GraphicsBytes);
        screenCrc_ = Crc(screen, pc::Vga::GraphicsBytes);
    }
    if (!summed_ || dac_ != vga.dac()) {
        dac_ = vga.dac();
        dacCrc_ = Crc(dac_.data(), dac_.size());
    }
    summed_ = true;
    std::snprintf(line, sizeof line, "%" PRId64 " %lld 13h %s %08x %08x", frame, time, scene,
                  screenCrc_, dacCrc_);
    return line;
}

bool FrameLog::write(const std::string& line) {
    std::string ended = line + '\n'; // one write: a pipe never sees half a line
    return file_.write(ended.data(), ended.size());
}

} // namespace host
