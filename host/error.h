// What ends the program with a message instead of a show, or after one whose
// outputs are incomplete: the exit code it ends with and what it says why.
#pragma once

#include <stdexcept>
#include <string>

namespace host {

constexpr int UsageExitCode = 2;  // a command line or a start that cannot run
constexpr int OutputExitCode = 1; // an output that could not be completed

class Error : public std::runtime_error {
  public:
    Error(int exitCode, const std::string& message)
        : std::runtime_error(message), exitCode(exitCode) {}
    int exitCode;
};

} // namespace host
