/*
 * Serves the stored answer once and echoes it to the console.
 */
#include "given_answer.h"

namespace host {

std::optional<std::string> GivenAnswer::readLine() {
    std::optional<std::string> line = std::move(answer_);
    // A moved-from optional still holds a value, so without this a second call would not report
    // the end of input.
    answer_.reset();
    if (line) {
        machine_.console().write(*line);
        machine_.console().endLine();
    }
    return line;
}

} // namespace host
