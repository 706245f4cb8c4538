#include "standard_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace host {

std::optional<std::string> StandardInputLines::readLine() {
    if (ended_) return std::nullopt;
    std::string line;
    for (;;) {
        char c;
        ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR) {
            machine_.serviceBreak();
            continue;
        }
        if (n <= 0) {
            ended_ = true;
            if (line.empty()) return std::nullopt;
            break;
        }
        if (c == '\n') break;
        line += c;
    }
    machine_.console().write(line);
    machine_.console().endLine();
    return line;
}

bool StandardInputIsGiven() {
    struct stat info {};
    return fstat(STDIN_FILENO, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISREG(info.st_mode));
}

} // namespace host
