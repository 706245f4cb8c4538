// Helpers for tests that run parts of the demo on a fresh emulated PC.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pc/machine.h"

namespace testing_support {

// Input lines given in advance; the input ends after the last one.
class ScriptedLines : public pc::LineInput {
  public:
    explicit ScriptedLines(std::vector<std::string> lines) : lines_(lines.begin(), lines.end()) {}
    std::optional<std::string> readLine() override {
        if (lines_.empty()) return std::nullopt;
        std::string line = lines_.front();
        lines_.pop_front();
        return line;
    }

  private:
    std::deque<std::string> lines_;
};

// What a run showed, frame by frame, and which markers it wrote.
struct ShownFrame {
    int64_t number;
    pc::Time time;
    bool graphics;
    uint8_t maxScanLine;
};

class Recorder : public pc::MachineObserver {
  public:
    std::vector<ShownFrame> frames;
    std::vector<std::pair<std::string, int64_t>> markers;
    std::function<void(pc::Machine&, int64_t)> atRetrace;

    void onRetrace(pc::Machine& machine, int64_t frame) override {
        frames.push_back({frame, machine.now(), machine.vga().graphics(),
                          machine.vga().crtc(pc::MaxScanLineRegister)});
        if (atRetrace) atRetrace(machine, frame);
    }
    void onMarker(pc::Machine& machine, std::string_view name) override {
        markers.emplace_back(std::string(name), machine.frame());
    }
};

// The characters of a row of the text screen, trailing blanks left out.
inline std::string TextRow(const pc::Machine& machine, int row) {
    const uint8_t* cells = machine.vga().textMemory() + row * pc::Vga::TextColumns * 2;
    std::string text;
    for (int column = 0; column < pc::Vga::TextColumns; ++column) text += char(cells[column * 2]);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Runs `body` and returns the exit code it ends the program with, or
// nothing when it returns normally.
inline std::optional<int> ExitCodeOf(const std::function<void()>& body) {
    try {
        body();
    } catch (const pc::ProgramEnded& end) {
        return end.exitCode;
    }
    return std::nullopt;
}

} // namespace testing_support
