/*
 * Streams 16-bit mono samples into a WAV file whose sizes are filled in last. The constructor
 * writes a header for zero bytes, write() appends samples and counts their bytes, and commit()
 * rebuilds the header from that count.
 */
#include "wav_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace host {

namespace {

constexpr size_t HeaderBytes = 44;
constexpr uint16_t Channels = 1;
constexpr uint16_t BytesPerSample = 2;

// Low byte first, as RIFF wants on any host: 0x1234 is stored as 34 12.
void Put16(uint8_t* at, uint16_t value) {
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

void Put32(uint8_t* at, uint32_t value) {
    Put16(at, uint16_t(value));
    Put16(at + 2, uint16_t(value >> 16));
}

// The RIFF header of a PCM file holding `dataBytes` bytes of samples.
std::array<uint8_t, HeaderBytes> Header(int rate, uint32_t dataBytes) {
    std::array<uint8_t, HeaderBytes> h{};
    std::memcpy(&h[0], "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so it is 36 plus the data.
    Put32(&h[4], uint32_t(HeaderBytes - 8) + dataBytes);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    Put32(&h[16], 16);
    Put16(&h[20], 1); // PCM
    Put16(&h[22], Channels);
    Put32(&h[24], uint32_t(rate));
    Put32(&h[28], uint32_t(rate) * Channels * BytesPerSample);
    Put16(&h[32], Channels * BytesPerSample);
    Put16(&h[34], 8 * BytesPerSample);
    std::memcpy(&h[36], "data", 4);
    Put32(&h[40], dataBytes);
    return h;
}

} // namespace

WavFile::WavFile(const std::string& path, int rate) : file_(Kind, path), rate_(rate) {
    auto header = Header(rate_, 0);
    file_.write(header.data(), header.size());
}

bool WavFile::write(const int16_t* samples, size_t count) {
    // Tested before anything is converted, so that neither 32-bit size in the header can wrap.
    if (dataBytes_ + 2 * count > UINT32_MAX - (HeaderBytes - 8)) file_.fail(EFBIG);
    uint8_t bytes[2 * 4096];
    // 5000 samples go out as 4096, then 904.
    while (count > 0 && !file_.failed()) {
        size_t n = std::min(count, sizeof bytes / 2);
        for (size_t i = 0; i < n; ++i) Put16(&bytes[2 * i], uint16_t(samples[i]));
        file_.write(bytes, 2 * n);
        dataBytes_ += 2 * n;
        samples += n;
        count -= n;
    }
    return !file_.failed();
}

void WavFile::commit() {
    auto header = Header(rate_, uint32_t(dataBytes_));
    // Same length as the first header, so no sample is overwritten.
    file_.writeAt(0, header.data(), header.size());
    file_.commit();
}

} // namespace host
