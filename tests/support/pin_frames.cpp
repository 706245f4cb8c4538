// pin_frames FILE: plays the pinned runs of the show (pinned_frames.h) and
// writes their stretches to FILE (tests/show/pinned_frames.txt), saying
// what changed against the file that was there. tools/pin-frames builds
// and runs it.
#include <cstdio>
#include <fstream>
#include <string>

#include "pinned_frames.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pin_frames FILE\n");
        return 2;
    }
    const std::string path = argv[1], temporary = path + ".new";
    std::vector<pinned::Stretch> now = pinned::PlayAll();
    std::string differences = pinned::Differences(pinned::ReadFile(path), now);
    {
        std::ofstream out(temporary);
        out << pinned::Format(now);
        if (!out.flush()) {
            std::fprintf(stderr, "pin_frames: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "pin_frames: cannot replace %s\n", path.c_str());
        return 1;
    }
    std::printf("pin_frames: %zu stretches of %zu runs in %s; %s", now.size(),
                std::size(pinned::Runs), path.c_str(),
                differences.empty() ? "nothing changed\n" : ("changed:\n" + differences).c_str());
    return 0;
}
