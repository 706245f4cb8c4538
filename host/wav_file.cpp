#include "wav_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "error.h"

namespace host {

namespace {

constexpr size_t HeaderBytes = 44;
constexpr uint16_t Channels = 1;
constexpr uint16_t BytesPerSample = 2;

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

WavFile::WavFile(const std::string& path, int rate)
    : path_(path), file_(std::fopen(path.c_str(), "wb")), rate_(rate) {
    if (!file_)
        throw Error(OutputExitCode,
                    "cannot write the WAV file " + path + ": " + std::strerror(errno));
    // Sizes of 0 until the end: an unfinished file claims no sound.
    auto header = Header(rate_, 0);
    if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) fail(errno);
}

WavFile::~WavFile() {
    if (file_) std::fclose(file_);
}

void WavFile::write(const int16_t* samples, size_t count) {
    if (failed_) return;
    uint8_t bytes[2 * 4096];
    while (count > 0) {
        size_t n = std::min(count, sizeof bytes / 2);
        for (size_t i = 0; i < n; ++i) Put16(&bytes[2 * i], uint16_t(samples[i]));
        if (std::fwrite(bytes, 2, n, file_) != n) {
            fail(errno);
            return;
        }
        dataBytes_ += 2 * n;
        samples += n;
        count -= n;
    }
}

void WavFile::fail(int error) {
    if (failed_) return;
    failed_ = true;
    error_ = error;
}

void WavFile::close() {
    // The RIFF sizes have 32 bits: a run of more than six hours does not fit.
    if (dataBytes_ > UINT32_MAX - (HeaderBytes - 8)) fail(EFBIG);
    if (!failed_ && std::fflush(file_) != 0) fail(errno);
    if (!failed_) {
        auto header = Header(rate_, uint32_t(dataBytes_));
        if (std::fseek(file_, 0, SEEK_SET) != 0 ||
            std::fwrite(header.data(), 1, header.size(), file_) != header.size())
            fail(errno);
    }
    if (std::fclose(file_) != 0) fail(errno);
    file_ = nullptr;
    if (failed_)
        throw Error(OutputExitCode,
                    "writing the WAV file " + path_ + " failed: " + std::strerror(error_));
}

} // namespace host
