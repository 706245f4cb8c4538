// The prompt's answer from the host's standard input: for the headless
// front end always, for the window when a pipe or file is given to it.
#pragma once

#include <optional>
#include <string>

#include "pc/console.h"
#include "pc/machine.h"

namespace host {

// Lines of standard input, read in blocks with read(2). A requested user
// break is taken on every pass, also while lines keep coming (a flood of
// empty lines never starves it). A line keeps at most MaxLineLength
// characters after its leading blanks, as DOS's input buffer does; the rest
// of a longer line is read and dropped. Each line read is echoed on the emulated text screen,
// as DOS echoes what is typed.
class StandardInputLines : public pc::LineInput {
  public:
    static constexpr size_t MaxLineLength = 127;

    explicit StandardInputLines(pc::Machine& machine) : machine_(machine) {}
    std::optional<std::string> readLine() override;

  private:
    // Waits for input (taking a break meanwhile) and reads the next block;
    // false at the end of the input or on an error.
    bool fill();

    pc::Machine& machine_;
    bool ended_ = false;
    char block_[65536];
    size_t next_ = 0, end_ = 0; // the unread bytes of block_
};

// Standard input is a pipe or a file (not a terminal, not /dev/null): the
// answer was given in advance.
bool StandardInputIsGiven();

} // namespace host
