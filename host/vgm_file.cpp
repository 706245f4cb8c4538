#include "vgm_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace host {

namespace {

constexpr uint8_t WriteYm3812 = 0x5A;
constexpr uint8_t WaitSamples = 0x61; // then the count, 16 bits
constexpr uint8_t WaitFrame60 = 0x62; // 735 samples
constexpr uint8_t WaitFrame50 = 0x63; // 882 samples
constexpr uint8_t WaitShort = 0x70;   // + n: n + 1 samples, up to 16
constexpr uint8_t EndOfData = 0x66;

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

void Append32(std::vector<uint8_t>& bytes, uint32_t value) {
    bytes.resize(bytes.size() + 4);
    Put32(bytes, bytes.size() - 4, value);
}

// The GD3 tag: eleven strings in UTF-16LE, each ended by a zero character.
std::vector<uint8_t> Gd3Tag() {
    const char* fields[] = {
        VgmFile::TrackName,
        "", // track name, in English and in the original language
        "Frostnight",
        "", // the program
        "IBM PC/AT",
        "", // the system
        "Traditional, arranged for Frostnight",
        "",
        "",           // release date
        "Frostnight", // who wrote the file
        "The OPL2 register stream of one run of the show.",
    };
    std::vector<uint8_t> text;
    for (const char* field : fields) {
        for (const char* c = field; *c; ++c) text.insert(text.end(), {uint8_t(*c), 0});
        text.insert(text.end(), {0, 0});
    }
    std::vector<uint8_t> tag = {'G', 'd', '3', ' '};
    Append32(tag, 0x100);
    Append32(tag, uint32_t(text.size()));
    tag.insert(tag.end(), text.begin(), text.end());
    return tag;
}

// The header with the counts that are known from the start; the others
// are completed at the end.
std::vector<uint8_t> Header() {
    std::vector<uint8_t> header(VgmFile::HeaderBytes);
    std::memcpy(header.data(), "Vgm ", 4);
    Put32(header, 0x08, VgmFile::Version);
    Put32(header, 0x34, uint32_t(VgmFile::HeaderBytes - 0x34));
    Put32(header, 0x50, VgmFile::Ym3812Clock);
    return header;
}

// The longest file whose end-of-file offset fits in 32 bits.
constexpr uint64_t LongestFile = uint64_t(UINT32_MAX) + 0x04;

} // namespace

VgmFile::VgmFile(const std::string& path) : file_(Kind, path) {
    std::vector<uint8_t> header = Header();
    file_.write(header.data(), header.size());
}

// Appends commands, leaving room for the end of the data and the tag. They
// reach the file a few thousand at a time.
bool VgmFile::put(std::initializer_list<uint8_t> bytes) {
    static const uint64_t room = 1 + Gd3Tag().size();
    if (bytes_ + bytes.size() + room > LongestFile) file_.fail(EFBIG);
    if (file_.failed()) return false;
    bytes_ += bytes.size();
    pending_.insert(pending_.end(), bytes);
    return pending_.size() < PendingBytes || flush();
}

bool VgmFile::flush() {
    bool written = file_.write(pending_.data(), pending_.size());
    pending_.clear();
    return written;
}

// Waits from the samples already waited to the sample that has begun at t,
// in the shortest commands.
bool VgmFile::waitUntil(pc::Time t) {
    int64_t target = pc::CyclesAt(t, SampleRate);
    if (target > int64_t(UINT32_MAX)) file_.fail(EFBIG);
    while (samples_ < target && !file_.failed()) {
        int64_t n = std::min<int64_t>(target - samples_, 0xFFFF);
        if (n <= 16)
            put({uint8_t(WaitShort + n - 1)});
        else if (n == 735)
            put({WaitFrame60});
        else if (n == 882)
            put({WaitFrame50});
        else
            put({WaitSamples, uint8_t(n), uint8_t(n >> 8)});
        samples_ += n;
    }
    return !file_.failed();
}

bool VgmFile::write(pc::Time time, uint8_t reg, uint8_t value) {
    return waitUntil(time) && put({WriteYm3812, reg, value});
}

void VgmFile::commit(pc::Time end) {
    waitUntil(end);
    flush();
    file_.write(&EndOfData, 1);
    std::vector<uint8_t> tag = Gd3Tag();
    uint64_t gd3At = bytes_ + 1;
    file_.write(tag.data(), tag.size());
    uint8_t counts[8];
    for (int i = 0; i < 4; ++i) {
        counts[i] = uint8_t(uint32_t(gd3At - 0x14) >> (8 * i));
        counts[4 + i] = uint8_t(uint32_t(samples_) >> (8 * i));
    }
    file_.writeAt(0x14, counts, sizeof counts);
    // The end-of-file offset (which counts from its own field) goes in only
    // after everything else has been written: a device target cut short
    // never claims its length.
    uint8_t length[4];
    for (int i = 0; i < 4; ++i) length[i] = uint8_t(uint32_t(gd3At + tag.size() - 0x04) >> (8 * i));
    file_.writeAt(0x04, length, sizeof length);
    file_.commit();
}

} // namespace host
