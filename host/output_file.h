// An output file of a run (frame log, WAV, VGM) that never replaces what
// was there with something half made: it is written to a hidden temporary
// file beside its target and renamed into place only when whole. A target
// that is not a regular file (standard output as "-", a pipe, a device such
// as /dev/null) is written directly, where the format allows it: a format
// that goes back to complete its header needs a file it can seek in.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace host {

class OutputFile {
  public:
    // What an output is and what its format needs.
    struct Kind {
        const char* option; // "--wav"
        const char* what;   // "the WAV file"
        bool seeks;         // goes back to complete a header
    };

    // Checks that the target can be written, without touching it; throws
    // Error (exit 2) saying why not.
    static void Check(const Kind& kind, const std::string& path);
    // The target's identity (device and inode of what it names, or the
    // resolved path of a file yet to be made), to find two outputs that
    // would write the same file; empty for standard output and devices.
    static std::string Identity(const std::string& path);
    // How the name of a temporary file of `file` in `dir` made by this
    // process begins: "dir/.file.frostnight-PID-". The process id lets a
    // later run tell what a killed run left from what a live one writes.
    static std::string TemporaryStem(const std::string& dir, const std::string& file);
    // Removes the temporary files of `file` in `dir` whose process is gone.
    static void RemoveStaleTemporaries(const std::string& dir, const std::string& file);
    // The same for every file in `dir` whose name `isOutput` accepts.
    static void RemoveStaleTemporaries(const std::string& dir,
                                       const std::function<bool(std::string_view)>& isOutput);

    // Opens the temporary file (or the direct target); throws Error (exit 2).
    OutputFile(const Kind& kind, const std::string& path);
    // Removes the temporary file of an output that was not committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Each returns false once a write has failed (see failure()).
    bool write(const void* data, size_t size);
    // Writes at an offset from the start (after what is buffered).
    bool writeAt(off_t offset, const void* data, size_t size);
    bool failed() const { return error_ != 0; }
    // Whether the output is standard output, a pipe whose reader has gone
    // (head took what it wanted).
    bool readerGone() const;
    // Marks the output failed with this errno (the first failure counts).
    void fail(int error);
    // "writing the WAV file x.wav failed: No space left on device"
    std::string failure() const;

    // Writes out what is buffered, closes and puts the file in place;
    // throws Error (exit 1, with failure()) when anything failed, in
    // which case the temporary file is removed.
    void commit();
    // Removes the temporary file; a direct target is left as it is.
    void discard();

  private:
    bool flush();
    void close();

    Kind kind_;
    std::string path_;      // as given
    std::string target_;    // what the rename replaces
    std::string temporary_; // empty for a direct target
    int fd_ = -1;
    bool ownsFd_ = true; // not for standard output
    std::string buffer_;
    std::chrono::steady_clock::time_point flushed_; // of a direct target
    int error_ = 0;                                 // errno of the first failure
};

} // namespace host
