// The chip's register stream as a VGM file (version 1.51, one YM3812): each
// register write as command 5Ah at its own time. The waits between writes
// count samples of 44100 Hz taken straight from the virtual clock, so the
// file keeps the run's timing without drift however long it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "output_file.h"
#include "pc/clock.h"

namespace host {

class VgmFile {
  public:
    static constexpr int SampleRate = 44100;
    static constexpr uint32_t Ym3812Clock = 3579545;
    static constexpr uint32_t Version = 0x151;
    static constexpr size_t HeaderBytes = 0x80;
    // The GD3 tag's track name: the show plays both songs.
    static constexpr const char* TrackName =
        "Frostnight: Song A (Deck the Halls, Jingle Bells) and Song B (Greensleeves)";

    static constexpr OutputFile::Kind Kind = {"--vgm", "the VGM file", true};

    // Opens the file; throws Error (exit 2) when it cannot be written.
    explicit VgmFile(const std::string& path) : file_(Kind, path) {}

    void write(pc::Time time, uint8_t reg, uint8_t value);
    // Waits up to the end of the run, ends the data, adds the GD3 tag,
    // writes the whole file and puts it in place; throws
    // Error (exit 1) when that fails.
    void commit(pc::Time end);
    OutputFile& file() { return file_; }

  private:
    void waitUntil(pc::Time t);

    OutputFile file_;
    std::vector<uint8_t> data_; // the commands
    int64_t samples_ = 0;       // samples waited so far
};

} // namespace host
