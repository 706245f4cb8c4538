/*
 * Connects the machine's console to a line source and to a C stream that receives its echoed text.
 */
#include "headless.h"

#include <cstdio>

namespace host {

HeadlessFrontEnd::HeadlessFrontEnd(pc::Machine& machine, FILE* console) : input_(machine) {
    machine.console().setInput(&input_);
    machine.console().setEcho([console](std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), console);
        // Flushed each time so that a prompt without a line end shows at once.
        std::fflush(console);
    });
}

} // namespace host
