#include "headless.h"

#include <cstdio>

namespace host {

HeadlessFrontEnd::HeadlessFrontEnd(pc::Machine& machine) : input_(machine) {
    machine.console().setInput(&input_);
    machine.console().setEcho([](std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    });
}

} // namespace host
