// The signals that break a run off, while it lasts: SIGINT (Ctrl+C), SIGQUIT
// (Ctrl+\ on a terminal), SIGTERM, and SIGHUP (the terminal closed, an ssh
// session lost). Each is a user break of the emulated PC, so the run ends
// as it does after Ctrl+C: exit code 130, every output finished whole.
// SIGPIPE is ignored, so that a closed pipe is a failed write.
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

    static constexpr int Breaks[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    // Whether one of them has come (a break asked for by the viewer in the
    // window is not a signal).
    bool received() const;

  private:
    struct sigaction old_[std::size(Breaks)]{};
    struct sigaction oldPipe_ {};
};

} // namespace host
