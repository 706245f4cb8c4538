// DOS's buffered line input on the emulated keyboard: typed characters are
// echoed on the text screen, Backspace takes one back, Enter ends the line.
#pragma once

#include "console.h"

namespace pc {

class Machine;

class KeyboardLineInput : public LineInput {
  public:
    explicit KeyboardLineInput(Machine& machine) : machine_(machine) {}
    std::optional<std::string> readLine() override;

  private:
    Machine& machine_;
};

} // namespace pc
