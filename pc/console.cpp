/*
 * Writes text straight into the VGA's text memory at its cursor, and reads whole numbers from
 * lines of input. Output goes through put() and setCursor(), which scrolls at the bottom of the
 * screen, while writeLine() also passes its text to echo_ when one is set. readInteger() keeps the
 * last number it accepted between calls, so that input ending at a repeated question can be
 * reported as a refused answer.
 */
#include "console.h"

#include <cstdio>
#include <cstring>

namespace pc {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

// Takes an optional sign and then digits only; an empty token or a lone sign is not a number.
IntegerToken ParseIntegerToken(std::string_view token) {
    size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    if (i == token.size()) return {};
    int64_t value = 0;
    bool tooLarge = false;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') return {};
        // Once past 32 bits the value stops growing; the rest is only
        // checked to be digits.
        if (!tooLarge) value = value * 10 + (token[i] - '0');
        // The bound is one above INT32_MAX so that -2147483648 gets through: its digits reach
        // 2147483648 and are then negated. Without the minus sign, the range check below rejects
        // the same digits.
        tooLarge = tooLarge || value > int64_t(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    if (tooLarge || value > INT32_MAX || value < INT32_MIN) return {false, 0, true};
    return {true, int32_t(value)};
}

std::string QuoteAnswer(std::string_view answer) {
    std::string quoted;
    for (char c : answer) {
        auto byte = uint8_t(c);
        char piece[5] = {char(byte), 0};
        if (byte < 32 || byte >= 127) std::snprintf(piece, sizeof piece, "\\x%02X", byte);
        // An escape such as \x1B goes in whole or not at all; the dots and the quotes come on top
        // of the limit.
        if (quoted.size() + std::strlen(piece) > QuotedAnswerLength) {
            quoted += "...";
            break;
        }
        quoted += piece;
    }
    return "\"" + quoted + "\"";
}

void Console::put(char c) {
    int offset = vga_.cursorOffset();
    uint8_t* cell = vga_.textMemory() + offset * 2;
    cell[0] = uint8_t(c);
    cell[1] = 0x07;
    setCursor(offset + 1);
}

// Moves the cursor, scrolling the screen up by one row when it passes the
// last row, as the BIOS teletype output does.
void Console::setCursor(int offset) {
    constexpr int Cells = Vga::TextColumns * Vga::TextRows;
    // Scrolling by one row is enough, since callers here advance by one cell or to the start of
    // the next row.
    if (offset >= Cells) {
        uint8_t* text = vga_.textMemory();
        constexpr int RowBytes = Vga::TextColumns * 2;
        std::memmove(text, text + RowBytes, RowBytes * (Vga::TextRows - 1));
        for (int i = 0; i < RowBytes; i += 2) {
            text[RowBytes * (Vga::TextRows - 1) + i] = ' ';
            text[RowBytes * (Vga::TextRows - 1) + i + 1] = 0x07;
        }
        offset -= Vga::TextColumns;
    }
    vga_.setCursorOffset(offset);
}

void Console::write(std::string_view text) {
    for (char c : text) put(c);
}

void Console::endLine() {
    // The division drops the column: with 80 columns, offset 165 is in row 2 and moves to 240. A
    // cursor already at a row's start still goes down a full row.
    setCursor((vga_.cursorOffset() / Vga::TextColumns + 1) * Vga::TextColumns);
}

void Console::writeLine(std::string_view text) {
    write(text);
    endLine();
    if (echo_) {
        echo_(text);
        echo_("\n");
    }
}

void Console::prompt() {
    if (vga_.cursorOffset() % Vga::TextColumns != 0) endLine();
    write(DosPrompt);
}

void Console::eraseLastCharacter() {
    int offset = vga_.cursorOffset();
    if (offset == 0) return;
    vga_.setCursorOffset(--offset);
    vga_.textMemory()[offset * 2] = ' ';
}

std::optional<int32_t> Console::readInteger(std::string& error) {
    for (int64_t blankLines = 0;; ++blankLines) {
        // A null input_ counts as input that has ended.
        std::optional<std::string> line = input_ ? input_->readLine() : std::nullopt;
        if (!line) {
            // Asked again after a number, the program did not take it.
            if (!lastNumber_.empty())
                error = QuoteAnswer(lastNumber_) +
                        " is out of range, and the input ended before another answer";
            else if (blankLines == 0)
                error = "the input ended before a number was entered";
            else
                error = "the input ended after " + std::to_string(blankLines) +
                        (blankLines == 1 ? " blank line" : " blank lines");
            return std::nullopt;
        }
        size_t start = 0;
        while (start < line->size() && IsBlank((*line)[start])) ++start;
        if (start == line->size()) continue; // an empty line is no answer
        size_t end = start;
        while (end < line->size() && !IsBlank((*line)[end])) ++end;
        // Only the first word counts, so "12 abc" reads as 12.
        std::string_view token = std::string_view(*line).substr(start, end - start);
        IntegerToken parsed = ParseIntegerToken(token);
        if (!parsed.valid) {
            error = QuoteAnswer(token) + (parsed.tooLarge ? " is too large" : " is not a number");
            return std::nullopt;
        }
        lastNumber_ = std::string(token);
        return parsed.value;
    }
}

} // namespace pc
