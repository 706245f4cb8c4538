// A WAV file of the run's sound: 16-bit PCM, mono, 48 kHz. The header is
// written first with empty sizes and completed only when the whole run has
// been written, so a file whose writing failed never claims to be whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "error.h"

namespace host {

class WavFile {
  public:
    // Opens the file; throws Error when it cannot be written.
    WavFile(const std::string& path, int rate);
    ~WavFile();
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    void write(const int16_t* samples, size_t count);
    // Completes the header and closes; throws when any write failed.
    void close();

  private:
    void fail(int error);

    std::string path_;
    FILE* file_;
    int rate_;
    uint64_t dataBytes_ = 0;
    bool failed_ = false;
    int error_ = 0; // errno of the first failure
};

} // namespace host
