// The prompt's answer given on the command line (--detail N): one line,
// shown on the emulated text screen as if typed, then the end of input.
#pragma once

#include <optional>
#include <string>

#include "pc/console.h"
#include "pc/machine.h"

namespace host {

class GivenAnswer : public pc::LineInput {
  public:
    GivenAnswer(pc::Machine& machine, std::string answer)
        : machine_(machine), answer_(std::move(answer)) {}
    std::optional<std::string> readLine() override;

  private:
    pc::Machine& machine_;
    std::optional<std::string> answer_;
};

} // namespace host
