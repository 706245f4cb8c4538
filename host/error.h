// What ends the program with a message instead of a show, or after one whose
// outputs are incomplete: the exit code it ends with and what it says why.
#pragma once

#include <stdexcept>
#include <string>

#include "exit_codes.h"

namespace host {

class Error : public std::runtime_error {
  public:
    Error(int exitCode, const std::string& message)
        : std::runtime_error(message), exitCode(exitCode) {}
    int exitCode;
};

} // namespace host
