#include "options.h"

#include <charconv>

namespace host {

namespace {

// One option that takes a value: its name and where the value goes.
struct ValueOption {
    const char* name;
    std::string Options::*field;
};

constexpr ValueOption ValueOptions[] = {
    {"--keys", &Options::keys},   {"--frame-log", &Options::frameLog},
    {"--png", &Options::pngDir},  {"--png-frames", &Options::pngFrames},
    {"--wav", &Options::wav},     {"--vgm", &Options::vgm},
    {"--video", &Options::video},
};

uint32_t ParseSeed(const std::string& text) {
    uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw UsageError{"--seed needs a whole number from 0 to 4294967295, not \"" + text + "\""};
    return value;
}

constexpr int MaxScale = 8;

int ParseScale(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > MaxScale)
        throw UsageError{"--scale needs a whole number from 1 to " + std::to_string(MaxScale) +
                         ", not \"" + text + "\""};
    return value;
}

} // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError{arg + " needs a value"};
            return args[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--seed") {
            options.seed = ParseSeed(value());
        } else if (arg == "--scale") {
            options.scale = ParseScale(value());
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--no-sound") {
            options.sound = false;
        } else {
            bool known = false;
            for (const ValueOption& option : ValueOptions)
                if (arg == option.name) {
                    options.*option.field = value();
                    known = true;
                }
            if (!known) throw UsageError{"unknown option \"" + arg + "\" (see --help)"};
        }
    }
    if (options.pngDir.empty() != options.pngFrames.empty())
        throw UsageError{"--png and --png-frames go together"};
    return options;
}

std::string HelpText() {
    return "Usage: frostnight [OPTIONS]\n"
           "Frostnight, a Christmas demo for a VGA PC with FM music. Without options it\n"
           "plays in a window with sound; the detail level is asked for at the start.\n"
           "\n"
           "  --headless          no window and no sound device; runs as fast as the machine\n"
           "                      allows; the prompt goes to standard output and the answer\n"
           "                      is read from standard input\n"
           "  --seed N            seed the random generator with N instead of the time of day\n"
           "  --keys SCRIPT       scripted key presses, comma-separated KEY@WHEN; KEY is esc,\n"
           "                      enter, space or one character; WHEN is a frame number or\n"
           "                      SCENE+Ns / SCENE+Nf (N seconds or frames after a scene starts)\n"
           "                      (without --keys a headless run presses Esc in the scroller\n"
           "                      once its whole message has scrolled past, so the show ends\n"
           "                      by itself)\n"
           "  --frame-log FILE    one line per shown frame: number, virtual time in us, mode,\n"
           "                      scene, CRC-32 of screen and palette (text: of the character\n"
           "                      buffer, and CRTC register 9)\n"
           "  --png DIR           write the frames listed by --png-frames as DIR/frame-NNNNNN.png\n"
           "  --png-frames LIST   frame numbers and ranges a-b, comma-separated, or all\n"
           "  --wav FILE          the whole run's sound as a WAV file: 16-bit PCM, mono, 48 kHz\n"
           "  --vgm FILE          the FM chip's register stream as a VGM file (YM3812)\n"
           "  --video FILE        the run as a video with sound, made by ffmpeg; headless as\n"
           "                      fast as it goes, in the window what is watched. By the name:\n"
           "                      .mp4 for sharing: 1600 x 1200 (each pixel 5 x 6, text-mode\n"
           "                      pixels 2.5 x 3), H.264 yuv420p, AAC 48 kHz; .mkv the exact\n"
           "                      master: 320 x 200 FFV1, sample aspect 5:6 (shown 4:3), FLAC\n"
           "                      48 kHz, text-mode frames halved by averaging 2 x 2 pixels.\n"
           "                      Both: one frame per emulated frame (70.086 Hz), a chapter\n"
           "                      per scene\n"
           "  --scale N           the window's size: N x 320 by N x 240 pixels (1 to 8; 3)\n"
           "  --fullscreen        start full screen (F11 or Alt+Enter switches)\n"
           "  --no-sound          play in the window without opening a sound device\n"
           "  --help              this text\n"
           "\n"
           "Keys in the window: Ctrl+F5 or F12 writes the frame shown as an indexed PNG in\n"
           "the current folder (named by date, time and frame number) and prints its path;\n"
           "Alt+Pause or P pauses and resumes; F11 or Alt+Enter full screen; Esc as on the PC.\n"
           "\n"
           "Scenes: snowfall, nightfall, logo-rise, moonrise, lettering, sleigh, scroller,\n"
           "sprite-bounce, checker-balls, equalizer, credits.\n"
           "Exit codes: 0 at the end of the show, 106 for an answer that is not a number,\n"
           "2 for a bad command line, 130 when the show is broken off.\n";
}

} // namespace host
