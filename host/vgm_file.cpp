#include "vgm_file.h"

#include <algorithm>
#include <cstring>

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

} // namespace

// Waits from the samples already waited to the sample that has begun at t,
// in the shortest commands.
void VgmFile::waitUntil(pc::Time t) {
    int64_t target = pc::CyclesAt(t, SampleRate);
    while (samples_ < target) {
        int64_t n = std::min<int64_t>(target - samples_, 0xFFFF);
        if (n <= 16)
            data_.push_back(uint8_t(WaitShort + n - 1));
        else if (n == 735)
            data_.push_back(WaitFrame60);
        else if (n == 882)
            data_.push_back(WaitFrame50);
        else
            data_.insert(data_.end(), {WaitSamples, uint8_t(n), uint8_t(n >> 8)});
        samples_ += n;
    }
}

void VgmFile::write(pc::Time time, uint8_t reg, uint8_t value) {
    waitUntil(time);
    data_.insert(data_.end(), {WriteYm3812, reg, value});
}

void VgmFile::commit(pc::Time end) {
    waitUntil(end);
    data_.push_back(EndOfData);
    std::vector<uint8_t> tag = Gd3Tag();

    std::vector<uint8_t> file(HeaderBytes);
    std::memcpy(file.data(), "Vgm ", 4);
    size_t gd3At = HeaderBytes + data_.size();
    size_t total = gd3At + tag.size();
    // The end-of-file offset (which counts from its own field) goes in only
    // after everything else has been written: a device target cut short
    // never claims its length.
    Put32(file, 0x04, 0);
    Put32(file, 0x08, Version);
    Put32(file, 0x14, uint32_t(gd3At - 0x14));
    Put32(file, 0x18, uint32_t(samples_));
    Put32(file, 0x34, uint32_t(HeaderBytes - 0x34));
    Put32(file, 0x50, Ym3812Clock);
    file.insert(file.end(), data_.begin(), data_.end());
    file.insert(file.end(), tag.begin(), tag.end());
    file_.write(file.data(), file.size());
    uint8_t length[4];
    for (int i = 0; i < 4; ++i) length[i] = uint8_t(uint32_t(total - 0x04) >> (8 * i));
    file_.writeAt(0x04, length, 4);
    file_.commit();
}

} // namespace host
