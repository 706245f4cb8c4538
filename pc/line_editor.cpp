/*
 * Builds a line from the machine's keys, keeping text and screen in step, and ignores keys it
 * can't use until Enter returns it.
 */
#include "line_editor.h"

#include "machine.h"

namespace pc {

namespace {

constexpr uint8_t Enter = 13;
constexpr uint8_t Backspace = 8;
constexpr size_t MaxLineLength = 127; // the DOS input buffer

} // namespace

std::optional<std::string> KeyboardLineInput::readLine() {
    std::string line;
    for (;;) {
        uint8_t key = machine_.readKey();
        if (key == Enter) {
            machine_.console().endLine();
            return line;
        }
        if (key == Backspace) {
            // On an empty line Backspace does nothing, so it can't erase text that stood before
            // the input.
            if (!line.empty()) {
                line.pop_back();
                machine_.console().eraseLastCharacter();
            }
        } else if (key >= 32 && key < 127 && line.size() < MaxLineLength) {
            line += char(key);
            machine_.console().write(std::string(1, char(key)));
        }
    }
}

} // namespace pc
