// The console library over DOS and the BIOS: lines written to the text
// screen (and, in the headless front end, to standard output), and the read
// of an integer from the input lines.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "vga.h"

namespace pc {

// Where typed lines come from: the keyboard of the emulated PC, or the host's
// standard input. Returns nothing at the end of the input.
class LineInput {
  public:
    virtual ~LineInput() = default;
    virtual std::optional<std::string> readLine() = 0;
};

// The outcome of parsing one token as the answer to a numeric read.
struct IntegerToken {
    bool valid = false;
    int32_t value = 0;
    bool tooLarge = false; // digits only, but beyond 32 bits
};

// An optionally signed decimal integer that fits in 32 bits, and nothing else.
IntegerToken ParseIntegerToken(std::string_view token);

// What DOS shows at its prompt, before the command typed there.
constexpr std::string_view DosPrompt = "C:\\>";

// An answer as an error message repeats it: in double quotes, control and
// non-ASCII bytes written as \xNN, and cut with "..." once the quoted text
// would pass QuotedAnswerLength characters, so that a huge or binary answer
// is never echoed back in full.
std::string QuoteAnswer(std::string_view answer);
constexpr size_t QuotedAnswerLength = 32;

class Console {
  public:
    explicit Console(Vga& vga) : vga_(vga) {}

    void setInput(LineInput* input) { input_ = input; }
    // A copy of everything written goes here too (the headless front end's
    // standard output).
    void setEcho(std::function<void(std::string_view)> echo) { echo_ = std::move(echo); }

    // Writes text at the cursor of the text screen, then ends the line.
    void writeLine(std::string_view text);
    // Shows text at the cursor without ending the line (typed characters),
    // and ends the line, on the text screen only.
    void write(std::string_view text);
    void endLine();
    // Moves the cursor back over the last character and blanks it.
    void eraseLastCharacter();
    // DOS's prompt at the start of a line (a new one if the cursor is not
    // at the start of one), the cursor after it; on the text screen only.
    void prompt();

    // Skips blanks, tabs and empty lines, takes the next token and drops the
    // rest of its line. Nothing when the token is not an integer or the
    // input ends first; `error` then says why.
    std::optional<int32_t> readInteger(std::string& error);

  private:
    void put(char c);
    void setCursor(int offset);

    Vga& vga_;
    LineInput* input_ = nullptr;
    std::string lastNumber_; // the latest number read, as it was typed
    std::function<void(std::string_view)> echo_;
};

} // namespace pc
