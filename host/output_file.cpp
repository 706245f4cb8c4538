/*
 * Buffers an output's bytes and sends them to a descriptor, which is standard output, an opened
 * device or pipe, or a temporary file later renamed over its target. The constructor picks among
 * these, and an empty temporary_ afterwards marks a direct target. Every write failure is stored
 * in error_, which makes later writes return false and commit() throw. Only commit() puts a
 * temporary file in place; destruction without it removes the file. Check() and Identity() work on
 * paths alone and need no OutputFile.
 */
#include "output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "error.h"

namespace host {

namespace {

constexpr size_t BufferBytes = 1 << 16;
constexpr auto DirectDelay = std::chrono::milliseconds(50);

bool IsStandardOutput(const std::string& path) {
    return path == "-";
}

// The folder a path's file is in ("." for a bare name) and its name.
std::pair<std::string, std::string> Split(const std::string& path) {
    // "out/a.wav" gives "out" and "a.wav"; "/a.wav" gives "/" and "a.wav", since the text before
    // its slash is empty.
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string Reason(int error) {
    return std::strerror(error);
}

// A regular file, or the file a link names: the file to replace.
std::string ResolvedTarget(const std::string& path) {
    char resolved[PATH_MAX];
    // realpath fails for a file that does not exist yet, and the path then stands as given.
    if (realpath(path.c_str(), resolved)) return resolved;
    return path;
}

} // namespace

std::string OutputFile::TemporaryStem(const std::string& dir, const std::string& file) {
    return dir + "/." + file + ".frostnight-" + std::to_string(getpid()) + "-";
}

// A run killed before it could clean up leaves its temporary files behind;
// those of a run still going are left alone.
void OutputFile::RemoveStaleTemporaries(const std::string& dir, const std::string& file) {
    RemoveStaleTemporaries(dir, [&file](std::string_view name) { return name == file; });
}

void OutputFile::RemoveStaleTemporaries(const std::string& dir,
                                        const std::function<bool(std::string_view)>& isOutput) {
    constexpr std::string_view Mark = ".frostnight-";
    DIR* folder = opendir(dir.c_str());
    if (!folder) return;
    while (const dirent* entry = readdir(folder)) {
        std::string_view name = entry->d_name;
        // The last mark counts, so an output name may contain the mark itself. In
        // ".a.wav.frostnight-1234-Xy12ab" it is at 6, the name between is "a.wav", and strtol
        // reads 1234 and stops at the dash.
        size_t mark = name.rfind(Mark);
        if (name[0] != '.' || mark == std::string_view::npos || !isOutput(name.substr(1, mark - 1)))
            continue;
        long pid = std::strtol(entry->d_name + mark + Mark.size(), nullptr, 10);
        // Signal 0 only tests whether the process exists. ESRCH alone means it is gone; EPERM
        // would mean a live process of another user. Zero and negative ids are kept out because
        // kill takes them as process groups.
        if (pid > 0 && kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            unlinkat(dirfd(folder), entry->d_name, 0);
    }
    closedir(folder);
}

// Tells apart standard output, an existing target and a name yet to be made. The answer holds only
// for the moment of the call, so the constructor still reports its own failure to open.
void OutputFile::Check(const Kind& kind, const std::string& path) {
    std::string name = std::string(kind.option) + " " + path;
    if (IsStandardOutput(path)) {
        if (kind.seeks)
            throw Error(UsageExitCode, std::string(kind.option) +
                                           " cannot go to standard output: " + kind.what +
                                           " is completed at the end, which needs a file");
        return;
    }
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) throw Error(UsageExitCode, name + " is a folder");
        if (access(path.c_str(), W_OK) != 0)
            throw Error(UsageExitCode, "cannot write " + std::string(kind.what) + " " + path +
                                           ": " + Reason(errno));
        if (S_ISREG(info.st_mode)) {
            // The rename happens in the folder of the file a link names, so that folder, not the
            // link's, must allow new entries.
            auto [dir, file] = Split(ResolvedTarget(path));
            if (access(dir.c_str(), W_OK | X_OK) != 0)
                throw Error(UsageExitCode, name + ": the folder " + dir + " cannot be written (" +
                                               Reason(errno) + ")");
            return;
        }
        if (!kind.seeks) return;
        // A device can be written in place if it can seek (/dev/null can,
        // a terminal cannot); a pipe never can.
        int fd = S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)
                     ? -1
                     : open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        bool seekable = fd >= 0 && lseek(fd, 0, SEEK_SET) == 0;
        if (fd >= 0) ::close(fd);
        if (!seekable)
            throw Error(UsageExitCode,
                        name + " is not a file that can be written back to (a pipe or a " +
                            "terminal): " + kind.what + " is completed at the end");
        return;
    }
    // Only a missing name goes on to the folder test below; a failure such as EACCES or ENOTDIR is
    // reported as it is.
    if (errno != ENOENT)
        throw Error(UsageExitCode,
                    "cannot write " + std::string(kind.what) + " " + path + ": " + Reason(errno));
    auto [dir, file] = Split(path);
    // Folder messages in one form: the option, its path, what is wrong with
    // the folder.
    if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw Error(UsageExitCode, name + ": the folder " + dir + " does not exist");
    if (access(dir.c_str(), W_OK | X_OK) != 0)
        throw Error(UsageExitCode,
                    name + ": the folder " + dir + " cannot be written (" + Reason(errno) + ")");
}

std::string OutputFile::Identity(const std::string& path) {
    if (IsStandardOutput(path)) return {};
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        // Any number of outputs may go to a device such as /dev/null.
        if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return {};
        // stat follows links, so a symbolic or hard link gives the same text as the file itself.
        return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
    }
    auto [dir, file] = Split(path);
    // Only the folder can be resolved here: "x.wav" and "./x.wav" both become the working
    // directory's full path plus "/x.wav".
    return ResolvedTarget(dir) + "/" + file;
}

OutputFile::OutputFile(const Kind& kind, const std::string& path) : kind_(kind), path_(path) {
    struct stat info {};
    if (IsStandardOutput(path)) {
        fd_ = STDOUT_FILENO;
        ownsFd_ = false;
        return;
    }
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        fd_ = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } else {
        // Resolving first keeps a symbolic link in being, as the rename replaces the file it
        // names. It also puts the temporary file in that file's folder, because rename cannot
        // cross file systems.
        target_ = ResolvedTarget(path);
        auto [dir, file] = Split(target_);
        RemoveStaleTemporaries(dir, file);
        std::string pattern = TemporaryStem(dir, file) + "XXXXXX";
        // mkostemp writes the chosen letters over the six X, so it needs a writable buffer ending
        // in a null.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        fd_ = mkostemp(name.data(), O_CLOEXEC);
        if (fd_ >= 0) {
            // mkostemp makes the file for its owner only; an output gets the
            // permissions any new file of the user gets.
            mode_t mask = umask(0);
            // The mask can be read only by setting it, so this call puts it back. A mask of 022
            // gives the file mode 0644.
            umask(mask);
            fchmod(fd_, 0666 & ~mask);
            temporary_ = name.data();
        }
    }
    if (fd_ < 0)
        throw Error(UsageExitCode,
                    "cannot write " + std::string(kind.what) + " " + path + ": " + Reason(errno));
}

OutputFile::~OutputFile() {
    // After commit() both calls find nothing to do: fd_ is -1 and temporary_ is empty.
    close();
    discard();
}

void OutputFile::fail(int error) {
    // An errno of 0 is stored as EIO, since 0 in error_ means no failure.
    if (error_ == 0) error_ = error != 0 ? error : EIO;
}

bool OutputFile::readerGone() const {
    return error_ == EPIPE && IsStandardOutput(path_);
}

std::string OutputFile::failure() const {
    std::string where = IsStandardOutput(path_) ? "to standard output" : path_;
    return "writing " + std::string(kind_.what) + " " + where + " failed: " + Reason(error_);
}

bool OutputFile::flush() {
    size_t done = 0;
    while (error_ == 0 && done < buffer_.size()) {
        ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing counts as a full disk; otherwise the loop would not end.
        if (n <= 0) fail(n < 0 ? errno : ENOSPC);
        if (n > 0) done += size_t(n);
    }
    // Cleared after a failure too: the unwritten rest is dropped, not tried again.
    buffer_.clear();
    return error_ == 0;
}

bool OutputFile::write(const void* data, size_t size) {
    if (error_ != 0) return false;
    buffer_.append(static_cast<const char*>(data), size);
    if (buffer_.size() >= BufferBytes) return flush();
    // A direct target may be watched as it grows (a frame log piped to
    // another program): what is written reaches it within DirectDelay.
    if (temporary_.empty()) {
        auto now = std::chrono::steady_clock::now();
        if (now - flushed_ >= DirectDelay) {
            flushed_ = now;
            return flush();
        }
    }
    return true;
}

bool OutputFile::writeAt(off_t offset, const void* data, size_t size) {
    // Buffered bytes go out first, at the descriptor's own position. pwrite leaves that position
    // alone, so a later write() carries on where the last one ended.
    if (!flush()) return false;
    ssize_t n = pwrite(fd_, data, size, offset);
    if (n != ssize_t(size)) fail(n < 0 ? errno : ENOSPC);
    return error_ == 0;
}

void OutputFile::close() {
    // close can report a delayed write error, so its result counts as a failure as well. Setting
    // fd_ to -1 makes a second call harmless.
    if (fd_ >= 0 && ownsFd_ && ::close(fd_) != 0) fail(errno);
    fd_ = -1;
}

void OutputFile::commit() {
    flush();
    close();
    // The rename waits until flush and close have both succeeded. Clearing temporary_ after it
    // leaves discard() nothing to remove; after a failed rename the name stays for discard() to
    // unlink.
    if (error_ == 0 && !temporary_.empty()) {
        if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
            fail(errno);
        else
            temporary_.clear();
    }
    discard();
    if (error_ != 0) throw Error(OutputExitCode, failure());
}

void OutputFile::discard() {
    close();
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
}

} // namespace host
