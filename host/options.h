// The command line of the frostnight program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "error.h"

namespace host {

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::optional<int> detail; // the prompt's answer, given in advance
    std::optional<uint32_t> seed;
    std::string keys;     // the key script as given
    std::string frameLog; // file for one line per presented frame
    std::string pngDir;   // folder for PNG frames
    std::string pngFrames;
    int pngScale = 0;  // an enlarged copy of each PNG frame, 320 x 240 times this; 0: none
    std::string wav;   // file for the whole run's sound
    std::string vgm;   // file for the chip's register stream
    std::string video; // video file with sound (.mp4 or .mkv)
    int scale = 0;     // the window is scale x 320 by scale x 240 pixels; 0: fit the desktop
    bool integerScale = false; // whole-number enlargement only, no smoothed rest
    bool fullscreen = false;
    bool sound = true; // false: the window opens no audio device
    // The viewer's card, as given: the scroller's greeting (or the file it
    // is read from) and the names on its credits page.
    std::optional<std::string> greeting;
    std::string greetingFile;
    std::optional<std::string> to, from;
};

// Throws Error for a command line that cannot be run.
Options ParseOptions(const std::vector<std::string>& args);
std::string HelpText();
// "frostnight VERSION"
std::string VersionText();

// The largest window scale that --scale takes; the window itself is kept
// within the desktop.
constexpr int MaxScale = 16;
// The largest scale of the PNG frames' enlarged copies (2560 x 1920).
constexpr int MaxPngScale = 8;

} // namespace host
