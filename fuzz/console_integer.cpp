// The console's integer read on arbitrary input lines, as typed at the
// detail prompt: the lines are echoed on the text screen as DOS does, then
// read. The answer must be the first token of the first non-blank line,
// read as a 32-bit integer by the standard library; anything else is an
// error with a short reason.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>

#include "pc/console.h"

namespace {

uint8_t memory[0x100000];

class Lines : public pc::LineInput {
  public:
    Lines(std::string_view text, pc::Console& console) : console_(console) {
        for (size_t start = 0; start <= text.size();) {
            size_t end = std::min(text.find('\n', start), text.size());
            lines_.emplace_back(text.substr(start, end - start));
            start = end + 1;
        }
        if (!text.empty() && text.back() == '\n') lines_.pop_back();
    }
    std::optional<std::string> readLine() override {
        if (lines_.empty()) return std::nullopt;
        std::string line = lines_.front();
        lines_.pop_front();
        console_.write(line);
        console_.endLine();
        return line;
    }

  private:
    pc::Console& console_;
    std::deque<std::string> lines_;
};

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The first token of the first line that has one, if any.
std::optional<std::string_view> FirstToken(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && Blank(text[start])) ++start;
    if (start == text.size()) return std::nullopt;
    size_t end = start;
    while (end < text.size() && !Blank(text[end])) ++end;
    return text.substr(start, end - start);
}

// What the standard library makes of the token: a leading '+' is allowed
// where from_chars allows only '-'.
std::optional<int32_t> Reference(std::string_view token) {
    bool plus = !token.empty() && token[0] == '+';
    if (plus) token.remove_prefix(1);
    if (token.empty() || (plus && token[0] == '-')) return std::nullopt;
    int32_t value = 0;
    auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size()) return std::nullopt;
    return value;
}

void Require(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    pc::Vga vga(memory);
    vga.setMode(pc::TextMode);
    pc::Console console(vga);
    Lines lines(text, console);
    console.setInput(&lines);
    std::string error;
    std::optional<int32_t> value = console.readInteger(error);

    std::optional<std::string_view> token = FirstToken(text);
    std::optional<int32_t> expected = token ? Reference(*token) : std::nullopt;
    Require(value == expected);
    Require(value.has_value() == error.empty());
    // The reason repeats at most the start of the answer.
    Require(error.size() <=
            pc::QuotedAnswerLength + std::string_view("\"...\" is not a number").size());
    if (token) Require(pc::ParseIntegerToken(*token).valid == expected.has_value());
    Require(vga.cursorOffset() >= 0 && vga.cursorOffset() < 80 * 25);
    return 0;
}
