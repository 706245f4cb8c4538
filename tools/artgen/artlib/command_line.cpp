/*
 * Creates the preview folder and runs the painter inside one try block, so a std::exception from
 * either becomes a message and status 1, while other thrown types pass through.
 */
#include <cstdio>
#include <exception>
#include <filesystem>

#include "artlib.h"

namespace art {

int RunGenerator(const char* name, int argc, char** argv, Painting paint) {
    try {
        const std::string assets = argc > 1 ? argv[1] : "assets";
        const std::string previews = argc > 2 ? argv[2] : "";
        if (!previews.empty()) std::filesystem::create_directories(previews);
        paint(assets, previews);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
    return 0;
}

} // namespace art
