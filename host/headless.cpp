#include "headless.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace host {

namespace {

// Both are the same terminal: what is written to one is read on the other.
bool SameTerminal(int a, int b) {
    struct stat first {};
    struct stat second {};
    return isatty(a) && isatty(b) && fstat(a, &first) == 0 && fstat(b, &second) == 0 &&
           first.st_rdev == second.st_rdev;
}

} // namespace

HeadlessFrontEnd::HeadlessFrontEnd(pc::Machine& machine, FILE* console)
    : input_(machine), console_(console) {
    machine.console().setInput(&input_);
    machine.console().setEcho([console](std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), console);
        std::fflush(console);
    });
}

bool HeadlessFrontEnd::consoleOnStandardError() const {
    return console_ == stderr || SameTerminal(fileno(console_), STDERR_FILENO);
}

} // namespace host
