#include "standard_input.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace host {

namespace {

// How long a wait for input goes without looking at the break request: a
// signal that lands just before a blocking read would otherwise wait for
// the next byte.
constexpr int BreakCheckMs = 20;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

} // namespace

bool StandardInputLines::fill() {
    for (;;) {
        machine_.serviceBreak();
        pollfd input{STDIN_FILENO, POLLIN, 0};
        int ready = ::poll(&input, 1, BreakCheckMs);
        if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
        ssize_t n = ::read(STDIN_FILENO, block_, sizeof block_);
        // EAGAIN comes from a non-blocking standard input; other errors count as the end.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        next_ = 0;
        end_ = size_t(n);
        return true;
    }
}

std::optional<std::string> StandardInputLines::readLine() {
    if (ended_) return std::nullopt;
    std::string line;
    bool readAny = false;
    for (;;) {
        machine_.serviceBreak();
        if (next_ == end_ && !fill()) {
            ended_ = true;
            if (!readAny) return std::nullopt;
            break;
        }
        readAny = true;
        const char* start = block_ + next_;
        const void* newline = std::memchr(start, '\n', end_ - next_);
        size_t length = newline ? size_t(static_cast<const char*>(newline) - start) : end_ - next_;
        // Blanks before the answer do not count toward the line's length,
        // which guards against floods of digits and text.
        size_t blanks = 0;
        while (line.empty() && blanks < length && IsBlank(start[blanks])) ++blanks;
        line.append(start + blanks, std::min(length - blanks, MaxLineLength - line.size()));
        next_ += length;
        if (newline) {
            ++next_;
            break;
        }
    }
    machine_.console().write(line);
    machine_.console().endLine();
    return line;
}

bool StandardInputIsGiven() {
    struct stat info {};
    // A failed fstat, as on a closed descriptor, gives false.
    return fstat(STDIN_FILENO, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISREG(info.st_mode));
}

} // namespace host
