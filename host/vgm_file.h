// The chip's register stream as a VGM file (version 1.51, one YM3812): each
// register write as command 5Ah at its own time. The waits between writes
// count samples of 44100 Hz taken straight from the virtual clock, so the
// file keeps the run's timing without drift however long it is.
//
// The commands go to the file as they come, so that a long run holds none
// of them in memory and a full disk shows at once; the header, written
// first with empty counts, is completed when the stream is whole.
#pragma once

#include <cstdint>
#include <initializer_list>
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
    explicit VgmFile(const std::string& path);

    // Appends the write at its time; false once writing has failed. The
    // header's sample count and offsets have 32 bits: a run past 2^32
    // samples (27 hours) fails with EFBIG when it gets there.
    bool write(pc::Time time, uint8_t reg, uint8_t value);
    // Waits up to the end of the run, ends the data, adds the GD3 tag,
    // completes the header and puts the file in place; throws Error
    // (exit 1) when that fails.
    void commit(pc::Time end);
    OutputFile& file() { return file_; }

  private:
    bool waitUntil(pc::Time t);
    bool put(std::initializer_list<uint8_t> bytes);
    bool flush();

    static constexpr size_t PendingBytes = 4096;
    OutputFile file_;
    std::vector<uint8_t> pending_; // commands not yet handed to the file
    uint64_t bytes_ = HeaderBytes; // in the file so far
    int64_t samples_ = 0;          // waited so far
};

} // namespace host
