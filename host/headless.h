// The headless front end: no window and no sound device; virtual time runs
// as fast as the machine allows. The console is standard output and
// standard input.
#pragma once

#include <cstdio>
#include <string>

#include "session.h"
#include "standard_input.h"

namespace host {

class HeadlessFrontEnd : public FrontEnd {
  public:
    // The console's lines go to `console` (standard output, or standard
    // error where standard output carries an output file).
    explicit HeadlessFrontEnd(pc::Machine& machine, FILE* console = stdout);
    void present(pc::Machine&, int64_t) override {}
    bool consoleOnStandardError() const override;

  private:
    StandardInputLines input_;
    FILE* console_;
};

} // namespace host
