/*
 * Turns the command line into an Options value and supplies the version and help texts.
 * ParseOptions splits each argument into a name and a possible joined value, then matches the name
 * against the switches and options with their own parsing, and last against a table of plain text
 * options. Rules that tie options together are checked after the loop, so the order on the command
 * line does not matter. A mistake throws Error with UsageExitCode, and no partly filled Options is
 * returned.
 */
#include "options.h"

#include <charconv>
#include <optional>

#include "driver/scene_list.h"
#include "error.h"

namespace host {

namespace {

// One option that takes a value: its name and where the value goes.
struct ValueOption {
    const char* name;
    // A pointer to a member of Options, which lets one loop store the value of whichever option
    // matched.
    std::string Options::*field;
};

// Options stored as given, with an empty value refused. A new one needs a row here, a std::string
// field in Options and its lines in HelpText.
constexpr ValueOption ValueOptions[] = {
    {"--keys", &Options::keys},   {"--frame-log", &Options::frameLog},
    {"--png", &Options::pngDir},  {"--png-frames", &Options::pngFrames},
    {"--wav", &Options::wav},     {"--vgm", &Options::vgm},
    {"--video", &Options::video}, {"--greeting-file", &Options::greetingFile},
};

uint32_t ParseSeed(const std::string& text) {
    uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // All three tests matter to the message's promise: "7x" parses as 7 but leaves the x over, and
    // 4294967296 is one too large for uint32_t and sets error. A minus sign is refused as well,
    // because from_chars takes none for an unsigned type.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw Error{UsageExitCode,
                    "--seed needs a whole number from 0 to 4294967295, not \"" + text + "\""};
    return value;
}

// A whole number from low to high for the option name.
int ParseInRange(const std::string& name, const std::string& text, int low, int high) {
    // A number outside the range gets the same message as text that is no number. For --detail,
    // "0", "6", "3a" and "-1" are all refused with "1 to 5".
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
        value > high)
        throw Error{UsageExitCode, name + " needs a whole number from " + std::to_string(low) +
                                       " to " + std::to_string(high) + ", not \"" + text + "\""};
    return value;
}

// One argument split as --name=value (value present) or --name / -h.
struct Argument {
    std::string name;
    // Absent when there was no =, but present and empty for "--wav=", so that the next argument is
    // not taken in its place.
    std::optional<std::string> value;
};

// Only the first = divides, so "--greeting=A=B" has the value "A=B". An argument without the
// leading -- stays whole: "-h=1" keeps its = and is later refused as an unknown option.
Argument Split(const std::string& arg) {
    size_t equals = arg.find('=');
    if (arg.rfind("--", 0) != 0 || equals == std::string::npos) return {arg, std::nullopt};
    return {arg.substr(0, equals), arg.substr(equals + 1)};
}

} // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const Argument arg = Split(args[i]);
        // Call this at most once per option, because taking a separate value moves i on. With
        // "--seed 7" at i = 0 it returns "7" and leaves i at 1, and the loop goes on to 2. The
        // next argument is taken whatever it looks like, so "--seed --headless" fails on
        // "--headless" as a number.
        auto value = [&]() -> std::string {
            if (arg.value) return *arg.value;
            if (i + 1 >= args.size()) throw Error{UsageExitCode, arg.name + " needs a value"};
            return args[++i];
        };
        // A switch given a value (--headless=1) is a mistake worth naming.
        auto flag = [&](bool& field) {
            if (arg.value) throw Error{UsageExitCode, arg.name + " takes no value"};
            field = true;
        };
        // An option given twice is not an error; the later value replaces the earlier one, so
        // "--seed 1 --seed 2" runs with 2.
        if (arg.name == "--headless") {
            flag(options.headless);
        } else if (arg.name == "--help" || arg.name == "-h") {
            flag(options.help);
        } else if (arg.name == "--version") {
            flag(options.version);
        } else if (arg.name == "--seed") {
            options.seed = ParseSeed(value());
        } else if (arg.name == "--detail") {
            options.detail = ParseInRange("--detail", value(), 1, 5);
        } else if (arg.name == "--scale") {
            options.scale = ParseInRange("--scale", value(), 1, MaxScale);
        } else if (arg.name == "--png-scale") {
            options.pngScale = ParseInRange("--png-scale", value(), 1, MaxPngScale);
        } else if (arg.name == "--integer-scale") {
            flag(options.integerScale);
        } else if (arg.name == "--fullscreen") {
            flag(options.fullscreen);
        } else if (arg.name == "--greeting") {
            // An empty text is the card's to refuse, in its own words.
            options.greeting = value();
        } else if (arg.name == "--to") {
            options.to = value();
        } else if (arg.name == "--from") {
            options.from = value();
        } else if (arg.name == "--no-sound") {
            // flag can only set a bool to true, and the field here has the opposite sense. The
            // local takes that true, while the check against "--no-sound=1" still applies.
            bool noSound = false;
            flag(noSound);
            options.sound = false;
        } else {
            bool known = false;
            // The loop runs on after a match, which is harmless only while the names in the table
            // differ: a second match would call value() again and could swallow another argument.
            for (const ValueOption& option : ValueOptions)
                if (arg.name == option.name) {
                    options.*option.field = value();
                    // An empty name would read as the option not given.
                    if ((options.*option.field).empty())
                        throw Error{UsageExitCode, arg.name + " needs a value, not an empty one"};
                    known = true;
                }
            // A word that is no option at all is not mistaken for one.
            if (!known && (arg.name.size() < 2 || arg.name[0] != '-'))
                throw Error{UsageExitCode, "unexpected argument \"" + arg.name +
                                               "\" (frostnight takes only options; see --help)"};
            // What is left here starts with - and has at least one more character, such as "-x". A
            // lone - was refused just above as an unexpected argument.
            if (!known)
                throw Error{UsageExitCode, "unknown option \"" + arg.name + "\" (see --help)"};
        }
    }
    // True when exactly one of the two is empty, so giving both or neither passes.
    if (options.pngDir.empty() != options.pngFrames.empty())
        throw Error{UsageExitCode, "--png and --png-frames go together"};
    // A scale that was given is at least 1, so 0 can mean that none was asked for.
    if (options.pngScale > 0 && options.pngDir.empty())
        throw Error{UsageExitCode, "--png-scale enlarges the frames of --png, which is missing"};
    // greeting is tested for being present, not for having text, so an empty --greeting still
    // clashes with --greeting-file.
    if (options.greeting && !options.greetingFile.empty())
        throw Error{UsageExitCode, "--greeting and --greeting-file both give the greeting: one of "
                                   "them is enough"};
    return options;
}

// FROSTNIGHT_VERSION has to be a string literal, as it is joined to its neighbours by standing
// next to them.
std::string VersionText() {
    return "frostnight " FROSTNIGHT_VERSION "\n";
}

// "Scenes:" and the names of the show's scenes, within the help's width.
std::string SceneNamesText() {
    // The width test counts the joining space. A line of 70 characters still takes a name of 8
    // with its comma, making 79, but a name of 9 starts the next line.
    constexpr size_t Width = 79;
    std::string text, line = "Scenes:";
    for (int i = 0; i < SceneCount; ++i) {
        // The comma or full stop is part of the name before it is measured, so it can neither
        // overrun the width nor be parted from its name.
        std::string name = std::string(SceneList[i].name) + (i + 1 < SceneCount ? "," : ".");
        if (line.size() + 1 + name.size() > Width) {
            text += line + "\n";
            line = name;
        } else {
            line += " " + name;
        }
    }
    // The line being filled has not been added to text yet. It is never empty, since it starts as
    // "Scenes:" and is later replaced by a whole name.
    return text + line + "\n";
}

// The scene names come from SceneList, but the limits here are plain text. A change to MaxScale,
// MaxPngScale, the bounds of --detail, the longest run or the exit codes needs the same change in
// these lines. The text is one long literal up to the call of SceneNamesText, whose std::string
// makes the + signs work.
std::string HelpText() {
    return "Usage: frostnight [OPTIONS]\n"
           "Frostnight, a Christmas demo for a VGA PC with FM music. Without options it\n"
           "plays in a window with sound; the detail level is asked for at the start.\n"
           "An option's value follows it (--seed 7) or is joined by = (--seed=7).\n"
           "\n"
           "  --detail N          answer the prompt with detail level N (1 to 5)\n"
           "  --headless          no window and no sound device; runs as fast as the\n"
           "                      machine allows; the prompt goes to standard output and\n"
           "                      the answer is read from standard input\n"
           "  --seed N            seed the random generator with N instead of the time\n"
           "  --keys SCRIPT       scripted key presses, comma-separated KEY@WHEN; KEY is\n"
           "                      esc, enter, space or one character; WHEN is a frame\n"
           "                      number or SCENE+Ns / SCENE+Nf (N seconds or frames\n"
           "                      after a scene starts). A headless run presses Esc in\n"
           "                      the scroller once its whole message has scrolled past,\n"
           "                      so the show ends by itself, unless the script presses\n"
           "                      a key in the scroller\n"
           "  --frame-log FILE    one line per shown frame: number, virtual time in us,\n"
           "                      mode, scene, CRC-32 of screen and palette (text: of the\n"
           "                      character buffer, and CRTC register 9); - for standard\n"
           "                      output (the prompt then goes to standard error)\n"
           "  --png DIR           write the frames chosen by --png-frames as indexed PNGs,\n"
           "                      DIR/frame-NNNNNN.png\n"
           "  --png-frames LIST   frame numbers and ranges a-b, comma-separated, or all\n"
           "  --png-scale N       also an enlarged copy of each, 4:3 for sharing: N x 320\n"
           "                      by N x 240 pixels (1 to 8), DIR/frame-NNNNNN-WxH.png\n"
           "  --wav FILE          the whole run's sound as WAV: 16-bit PCM, mono, 48 kHz\n"
           "  --vgm FILE          the FM chip's register stream as a VGM file (YM3812)\n"
           "  --video FILE        the run as a video with sound, made by ffmpeg; headless\n"
           "                      as fast as it goes, in the window what is watched.\n"
           "                      .mp4 for sharing: 1440 x 1080 at 60 frames a second\n"
           "                      (each the emulated frame shown at its time), H.264\n"
           "                      yuv420p BT.709, AAC 48 kHz, about 70 MB for the show;\n"
           "                      .mkv the exact master: every emulated frame (70.086 Hz)\n"
           "                      at 320 x 200, FFV1, sample aspect 5:6 (shown 4:3), FLAC\n"
           "                      48 kHz, text-mode frames halved by averaging 2 x 2\n"
           "                      pixels. Both: a chapter per scene\n"
           "  --greeting TEXT     make the show a Christmas card: TEXT scrolls in place of\n"
           "                      the scroller's message (at most 255 characters of\n"
           "                      A-Z \u00c5 \u00c4 \u00d6 0-9 ! : , . ' and spaces; small letters "
           "as\n"
           "                      capitals, line breaks and runs of spaces as one space);\n"
           "                      a headless run ends the scroller once it has passed\n"
           "  --greeting-file FILE  the greeting read from a file of UTF-8 text\n"
           "  --to NAME           the card's credits page: whom it is for\n"
           "  --from NAME         and whom it is from (also a video's title); names of\n"
           "                      A-Z \u00c5 \u00c4 \u00d6 and spaces, as wide as a line of the "
           "credits\n"
           "  --scale N           the window's size: N x 320 by N x 240 pixels (1 to 16;\n"
           "                      by default the largest that fits the desktop, and\n"
           "                      never larger than that)\n"
           "  --integer-scale     enlarge the picture by whole numbers only (black borders\n"
           "                      instead of a smoothed rest)\n"
           "  --fullscreen        start full screen (F11 or Alt+Enter switches)\n"
           "  --no-sound          play in the window without opening a sound device\n"
           "  -h, --help          this text\n"
           "  --version           the program's version\n"
           "Output files appear only when whole (written beside their name, then\n"
           "renamed); an output that fails ends the run, and the others are finished.\n"
           "On a terminal a headless run that writes an output shows a status line on\n"
           "standard error and ends with a line saying what it wrote, how long, how fast.\n"
           "\n"
           "Keys in the window: Ctrl+F5 or F12 writes the frame shown as an indexed PNG\n"
           "and a 1280 x 960 copy for sharing in the current folder (named by date, time\n"
           "and frame number) and prints their paths; Alt+Pause or P pauses and resumes;\n"
           "keypad + and - or Ctrl+Up and Ctrl+Down change the volume, M mutes; F11 or\n"
           "Alt+Enter full screen; Esc as on the PC, in full screen too; Q or Ctrl+C\n"
           "ends the show, as closing the window does.\n"
           "\n" +
           SceneNamesText() +
           "\n"
           "Exit codes: 0 at the end of the show, also when the viewer ends it in the\n"
           "window; 1 when an output failed or the run reached 72 hours, the longest a\n"
           "run lasts; 2 for a bad command line or a run that cannot start; 106 for an\n"
           "answer that is not a number; 130 when the show is broken off by a signal\n"
           "(Ctrl+C on the terminal, SIGTERM, SIGHUP, SIGQUIT); 141 when the reader of\n"
           "the frame log on standard output has gone (--frame-log - | head), quietly.\n";
}

} // namespace host
