// Ctrl+C and SIGTERM as user breaks of the emulated PC, while a run lasts;
// SIGPIPE ignored, so that a closed pipe is a failed write.
#pragma once

#include <csignal>

#include "pc/machine.h"

namespace host {

class BreakSignals {
  public:
    explicit BreakSignals(pc::Machine& machine);
    ~BreakSignals();
    BreakSignals(const BreakSignals&) = delete;
    BreakSignals& operator=(const BreakSignals&) = delete;

  private:
    struct sigaction oldInt_ {
    }, oldTerm_{}, oldPipe_{};
};

} // namespace host
