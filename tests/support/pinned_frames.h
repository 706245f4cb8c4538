// The show's frames pinned, as a codec's regression suite keeps frame
// checksums: a few whole runs of the show, and for each stretch of a run
// that one scene shows in one video mode, the frame-log line of its first
// frame and a CRC-32 of all its lines counted from that frame (frame
// numbers relative to it), so that a stretch that only starts later still
// matches. tests/show/pinned_frames.txt holds them; tools/pin-frames
// writes that file anew after an intended change of art or music.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/driver.h"
#include "host/crc32.h"
#include "host/show_run.h"

namespace pinned {

// The runs: the typical show, the lowest and highest detail level with
// other seeds, and one that presses Esc early in every scene that reads
// it, mid-rise in the logo's and the moon's (whose Esc puts back the saved
// sky) and on the frame the sprite bounce starts fading its logo in.
struct PinnedRun {
    const char* name;
    int32_t level;
    uint32_t seed;
    const char* keys;
};

constexpr const char* EscapeKeys = "esc@snowfall+2s,esc@logo-rise+30f,esc@moonrise+60f,"
                                   "esc@sleigh+1s,esc@scroller+5s,esc@sprite-bounce+764f,"
                                   "esc@checker-balls+5s,esc@equalizer+5s,esc@credits+5s";

constexpr PinnedRun Runs[] = {
    {"typical", 3, 1, ""},
    {"lowest", 1, 7, ""},
    {"highest", 5, 20261224, ""},
    {"escapes", 3, 1, EscapeKeys},
};

inline const PinnedRun& Run(std::string_view name) {
    for (const PinnedRun& run : Runs)
        if (run.name == name) return run;
    return Runs[0];
}

// One stretch of a run: its first frame's line, its length and digest.
struct Stretch {
    std::string run;
    int64_t frames = 0;
    std::string digest; // eight hex digits
    std::string firstLine;
    bool operator==(const Stretch&) const = default;

    // "snowfall 13h": the scene and the mode of the first line.
    std::string name() const {
        std::istringstream fields(firstLine);
        std::string frame, time, mode, scene;
        fields >> frame >> time >> mode >> scene;
        return scene + " " + mode;
    }
};

// Cuts a show's frame-log lines into stretches as they come.
class StretchRecorder : public host::ShowWatcher {
  public:
    explicit StretchRecorder(std::string run) : run_(std::move(run)) {}

    void onFrame(host::ShowRun& show, int64_t) override {
        const std::string& line = show.frameLogLine();
        std::istringstream fields(line);
        int64_t frame = 0;
        std::string time, mode, scene, rest;
        fields >> frame >> time >> mode >> scene;
        std::getline(fields, rest);
        std::string key = scene + " " + mode;
        if (stretches.empty() || key != key_) {
            finish();
            key_ = key;
            stretches.push_back({run_, 0, "", line});
            firstFrame_ = frame;
            crc_ = 0;
        }
        // The time is left out: a retrace's time follows from its frame, and
        // its microseconds, rounded, would differ in a stretch that starts
        // at another frame.
        std::string relative = std::to_string(frame - firstFrame_) + " " + mode + rest + "\n";
        crc_ =
            host::Crc32(crc_, reinterpret_cast<const uint8_t*>(relative.data()), relative.size());
        ++stretches.back().frames;
    }

    // Puts the last stretch's digest in; call once the show has ended.
    void finish() {
        if (stretches.empty()) return;
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", crc_);
        stretches.back().digest = hex;
    }

    std::vector<Stretch> stretches;

  private:
    std::string run_, key_;
    int64_t firstFrame_ = 0;
    uint32_t crc_ = 0;
};

// Runs one pinned run as the headless program runs it; `load` is how the
// program's globals get their values.
inline std::vector<Stretch> Play(const PinnedRun& run, void (*load)() = LoadProgram) {
    host::ShowSettings settings;
    settings.seed = run.seed;
    settings.keys = run.keys;
    settings.answer = run.level;
    settings.unattended = true;
    host::ShowRun show(settings);
    StretchRecorder recorder(run.name);
    show.watch(&recorder);
    show.run(load);
    recorder.finish();
    return recorder.stretches;
}

inline std::vector<Stretch> PlayAll() {
    std::vector<Stretch> all;
    for (const PinnedRun& run : Runs) {
        std::vector<Stretch> stretches = Play(run);
        all.insert(all.end(), stretches.begin(), stretches.end());
    }
    return all;
}

// The file: comment lines (#), then a line per stretch:
// RUN FRAMES DIGEST FIRST-FRAME-LOG-LINE
inline std::string Format(const std::vector<Stretch>& stretches) {
    std::string text = "# The show's frames, pinned: for each run (tests/support/pinned_frames.h)\n"
                       "# and each stretch that one scene shows in one mode, its frame count, the\n"
                       "# CRC-32 of its frame-log lines counted from its first frame, and that\n"
                       "# frame's line. Written by tools/pin-frames: run it after an intended\n"
                       "# change of art or music and commit this file with the change.\n";
    for (const Stretch& s : stretches)
        text += s.run + " " + std::to_string(s.frames) + " " + s.digest + " " + s.firstLine + "\n";
    return text;
}

inline std::vector<Stretch> Parse(std::istream& in) {
    std::vector<Stretch> stretches;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Stretch s;
        fields >> s.run >> s.frames >> s.digest;
        std::getline(fields >> std::ws, s.firstLine);
        stretches.push_back(s);
    }
    return stretches;
}

inline std::vector<Stretch> ReadFile(const std::string& path) {
    std::ifstream in(path);
    return Parse(in);
}

// Where the pinned frames are kept.
inline std::string PinnedPath() {
    return std::string(FROSTNIGHT_SOURCE_DIR) + "/tests/show/pinned_frames.txt";
}

inline std::vector<Stretch> OfRun(const std::vector<Stretch>& stretches, std::string_view run) {
    std::vector<Stretch> of;
    for (const Stretch& s : stretches)
        if (s.run == run) of.push_back(s);
    return of;
}

// What a failure says after the differences.
constexpr const char* HowToPin =
    "If the change is intended (of art, or of music, which the equalizer's bars follow), run\n"
    "tools/pin-frames and commit tests/show/pinned_frames.txt with the change, saying so.";

// What differs between the pinned stretches and those of a show now, run
// by run: the stretches whose pictures changed (frame count or digest),
// those that only start at another frame, and stretches that came or went.
// Empty when nothing differs.
inline std::string Differences(const std::vector<Stretch>& pinned,
                               const std::vector<Stretch>& now) {
    std::string report;
    for (const PinnedRun& run : Runs) {
        std::vector<Stretch> was = OfRun(pinned, run.name), is = OfRun(now, run.name);
        std::vector<std::string> changed, moved;
        std::string count;
        for (size_t i = 0; i < std::min(was.size(), is.size()); ++i) {
            if (was[i].name() != is[i].name()) {
                count = "stretch " + std::to_string(i + 1) + " was " + was[i].name() + ", is " +
                        is[i].name();
                break;
            }
            if (was[i].frames != is[i].frames || was[i].digest != is[i].digest)
                changed.push_back(is[i].name() + " (" + std::to_string(was[i].frames) +
                                  " frames, " + std::to_string(is[i].frames) + " now, from \"" +
                                  is[i].firstLine + "\")");
            else if (was[i].firstLine != is[i].firstLine)
                moved.push_back(is[i].name());
        }
        if (count.empty() && was.size() != is.size())
            count = std::to_string(was.size()) + " stretches pinned, " + std::to_string(is.size()) +
                    " now";
        if (changed.empty() && moved.empty() && count.empty()) continue;
        auto list = [](const std::vector<std::string>& items) {
            std::string text;
            for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
            return text;
        };
        report += std::string("run ") + run.name + ":";
        if (!changed.empty()) report += " pictures changed in " + list(changed) + ";";
        if (!moved.empty())
            report += " the same pictures starting at other frames in " + list(moved) + ";";
        if (!count.empty()) report += " " + count + ";";
        report += "\n";
    }
    return report;
}

} // namespace pinned
