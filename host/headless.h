// The headless front end: no window and no sound device; virtual time runs
// as fast as the machine allows. The console is standard output and
// standard input.
#pragma once

#include <string>

#include "session.h"
#include "standard_input.h"

namespace host {

class HeadlessFrontEnd : public FrontEnd {
  public:
    explicit HeadlessFrontEnd(pc::Machine& machine);
    void present(pc::Machine&, int64_t) override {}

  private:
    StandardInputLines input_;
};

} // namespace host
