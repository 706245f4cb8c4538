// The headless front end: no window and no sound device; virtual time runs
// as fast as the machine allows. The console is standard output and
// standard input.
#pragma once

#include <string>

#include "pc/console.h"
#include "session.h"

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

class HeadlessFrontEnd : public FrontEnd {
  public:
    explicit HeadlessFrontEnd(pc::Machine& machine);
    void present(pc::Machine&, int64_t) override {}

  private:
    StandardInputLines input_;
};

} // namespace host
