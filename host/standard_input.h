// The prompt's answer from the host's standard input: for the headless
// front end always, for the window when a pipe or file is given to it.
#pragma once

#include <optional>
#include <string>

#include "pc/console.h"
#include "pc/machine.h"

namespace host {

// Lines of standard input, read with read(2) so that a user break (which
// interrupts the read) is noticed at once. Each line read is echoed on the
// emulated text screen, as DOS echoes what is typed.
class StandardInputLines : public pc::LineInput {
  public:
    explicit StandardInputLines(pc::Machine& machine) : machine_(machine) {}
    std::optional<std::string> readLine() override;

  private:
    pc::Machine& machine_;
    bool ended_ = false;
};

// Standard input is a pipe or a file (not a terminal, not /dev/null): the
// answer was given in advance.
bool StandardInputIsGiven();

} // namespace host
