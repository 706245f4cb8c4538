#include "headless.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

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

HeadlessFrontEnd::HeadlessFrontEnd(pc::Machine& machine) : input_(machine) {
    machine.console().setInput(&input_);
    machine.console().setEcho([](std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    });
}

} // namespace host
