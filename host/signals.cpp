#include "signals.h"

namespace host {

namespace {

pc::Machine* breakTarget = nullptr;
volatile sig_atomic_t signalled = 0;

void OnSignal(int) {
    signalled = 1;
    if (breakTarget) breakTarget->requestBreak();
}

} // namespace

BreakSignals::BreakSignals(pc::Machine& machine) {
    breakTarget = &machine;
    signalled = 0;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking read of standard input returns, so that the
    // prompt notices the break at once.
    action.sa_flags = 0;
    for (size_t i = 0; i < std::size(Breaks); ++i) sigaction(Breaks[i], &action, &old_[i]);
    // A reader that goes away (a frame log piped into head) is a failed
    // write of that output, which ends the run cleanly, not a signal that
    // kills the program before it has finished its other files.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &oldPipe_);
}

bool BreakSignals::received() const {
    return signalled != 0;
}

BreakSignals::~BreakSignals() {
    for (size_t i = 0; i < std::size(Breaks); ++i) sigaction(Breaks[i], &old_[i], nullptr);
    sigaction(SIGPIPE, &oldPipe_, nullptr);
    breakTarget = nullptr;
}

} // namespace host
