// A WAV file of the run's sound: 16-bit PCM, mono, 48 kHz. The header is
// written first with empty sizes and completed at the end, so that even a
// target written in place (a device) never claims more than it holds.
#pragma once

#include <cstdint>
#include <string>

#include "output_file.h"

namespace host {

class WavFile {
  public:
    static constexpr OutputFile::Kind Kind = {"--wav", "the WAV file", true};

    // Opens the file; throws Error (exit 2) when it cannot be written.
    WavFile(const std::string& path, int rate);

    // Appends samples; false once writing has failed. The RIFF sizes have
    // 32 bits: a run of more than 12 hours fails with EFBIG when it gets
    // there.
    bool write(const int16_t* samples, size_t count);
    // Completes the header and puts the file in place; throws
    // Error (exit 1) when any write failed.
    void commit();
    OutputFile& file() { return file_; }

  private:
    OutputFile file_;
    int rate_;
    uint64_t dataBytes_ = 0;
};

} // namespace host
