// Every exit code of the frostnight program, as its help text and manual
// page list them. The emulated DOS ends the program with its own two; the
// host adds those of outputs and of command lines.
#pragma once

#include <csignal>

#include "pc/machine.h"

namespace host {

// The show ran to its end (and --help, --version).
constexpr int EndExitCode = 0;
// An output could not be completed, or the run reached the longest time a
// run lasts (pc::LongestRunSeconds).
constexpr int OutputExitCode = 1;
// A command line that cannot be run, or a run that cannot start.
constexpr int UsageExitCode = 2;
// The answer at the prompt is not a number.
constexpr int InputErrorExitCode = pc::InputErrorExitCode;
// The show was broken off (Ctrl+C, SIGTERM, the window closed).
constexpr int UserBreakExitCode = pc::UserBreakExitCode;
// Standard output's reader went away (--frame-log - | head): the run ends
// quietly with the code of a program that SIGPIPE ended, as the tools of a
// pipeline do.
constexpr int ReaderGoneExitCode = 128 + SIGPIPE;

} // namespace host
