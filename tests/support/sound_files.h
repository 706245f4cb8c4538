// Readers of the sound files that the front ends write, for the tests: a
// VGM file parsed command by command (as a player reads it) and a WAV file's
// header and samples.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace sound_files {

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 |
           uint32_t(b.at(at + 3)) << 24;
}

inline uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b.at(at) | b.at(at + 1) << 8);
}

// One register write and the sample (of 44100 Hz) at which it happens.
struct VgmWrite {
    int64_t sample;
    uint8_t reg;
    uint8_t value;
    bool operator==(const VgmWrite&) const = default;
};

struct Vgm {
    std::vector<uint8_t> bytes;
    std::vector<VgmWrite> writes;
    int64_t waited = 0;   // all waits added up
    bool ended = false;   // the data ended with command 66h
    size_t endOfData = 0; // offset just past the 66h
    std::vector<std::u16string> gd3;
};

// Reads the commands from the data offset on; throws on a command that a
// YM3812-only file must not hold.
inline Vgm ReadVgm(const std::string& path) {
    Vgm vgm;
    vgm.bytes = ReadBytes(path);
    const auto& b = vgm.bytes;
    size_t at = 0x34 + U32(b, 0x34);
    while (at < b.size() && !vgm.ended) {
        uint8_t command = b[at++];
        if (command == 0x5A) {
            vgm.writes.push_back({vgm.waited, b.at(at), b.at(at + 1)});
            at += 2;
        } else if (command == 0x61) {
            vgm.waited += U16(b, at);
            at += 2;
        } else if (command == 0x62) {
            vgm.waited += 735;
        } else if (command == 0x63) {
            vgm.waited += 882;
        } else if (command >= 0x70 && command <= 0x7F) {
            vgm.waited += command - 0x70 + 1;
        } else if (command == 0x66) {
            vgm.ended = true;
        } else {
            throw std::runtime_error("unexpected VGM command " + std::to_string(command));
        }
    }
    vgm.endOfData = at;
    uint32_t gd3Offset = U32(b, 0x14);
    if (gd3Offset == 0) return vgm;
    size_t tag = 0x14 + gd3Offset;
    if (std::memcmp(&b.at(tag), "Gd3 ", 4) != 0) throw std::runtime_error("no GD3 tag");
    size_t end = tag + 12 + U32(b, tag + 8);
    std::u16string field;
    for (size_t p = tag + 12; p + 1 < end; p += 2) {
        char16_t c = char16_t(U16(b, p));
        if (c == 0) {
            vgm.gd3.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    return vgm;
}

inline std::u16string Utf16(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

struct Wav {
    std::vector<uint8_t> bytes;
    std::vector<int16_t> samples;
};

// A canonical 44-byte-header PCM file, as the WAV writer makes it.
inline Wav ReadWav(const std::string& path) {
    Wav wav;
    wav.bytes = ReadBytes(path);
    const auto& b = wav.bytes;
    for (size_t at = 44; at + 1 < b.size(); at += 2) wav.samples.push_back(int16_t(U16(b, at)));
    return wav;
}

} // namespace sound_files
