#include "frame_log.h"

#include <zlib.h>

#include <cinttypes>
#include <stdexcept>

#include "error.h"

namespace host {

namespace {

uint32_t Crc(const uint8_t* data, size_t size) {
    return uint32_t(crc32(crc32(0, nullptr, 0), data, uInt(size)));
}

constexpr size_t TextBufferBytes = pc::Vga::TextColumns * pc::Vga::TextRows * 2;

} // namespace

std::string FrameLogLine(const pc::Machine& machine, int64_t frame, const std::string& marker) {
    const pc::Vga& vga = machine.vga();
    char line[160];
    const char* scene = marker.empty() ? "-" : marker.c_str();
    long long time = pc::ToMicroseconds(machine.now());
    if (vga.graphics())
        std::snprintf(line, sizeof line, "%" PRId64 " %lld 13h %s %08x %08x", frame, time, scene,
                      Crc(vga.screen(), 64000), Crc(vga.dac().data(), vga.dac().size()));
    else
        std::snprintf(line, sizeof line, "%" PRId64 " %lld text %s %08x %d", frame, time, scene,
                      Crc(vga.textMemory(), TextBufferBytes), vga.crtc(pc::MaxScanLineRegister));
    return line;
}

FrameLog::FrameLog(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "w")) {
    if (!file_) throw Error(OutputExitCode, "cannot write the frame log " + path);
}

FrameLog::~FrameLog() {
    if (file_) std::fclose(file_);
}

void FrameLog::write(const pc::Machine& machine, int64_t frame, const std::string& marker) {
    std::string line = FrameLogLine(machine, frame, marker);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), file_);
}

void FrameLog::close() {
    bool failed = std::ferror(file_) != 0;
    failed = std::fclose(file_) != 0 || failed;
    file_ = nullptr;
    if (failed) throw Error(OutputExitCode, "writing the frame log " + path_ + " failed");
}

} // namespace host
