// The web edition's show under Node, for the checks: the same compiled
// code as the page, with its parameters as NAME=VALUE arguments. Writes the
// frame log to the file named first and prints the chip's digests and how
// many frames the scroller takes to show its whole message; with --check in
// its place it only takes the parameters, as the page does before it plays.
#include <cstdio>
#include <string>

#include "host/exit_codes.h"
#include "scenes/scenes.h"
#include "show.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: frostnight-node FRAME-LOG|--check [NAME=VALUE...]\n");
        return host::UsageExitCode;
    }
    web::Settings settings;
    for (int i = 2; i < argc; ++i) {
        std::string argument = argv[i];
        size_t equals = argument.find('=');
        std::optional<std::string> error =
            web::SetParameter(settings, argument.substr(0, equals),
                              equals == std::string::npos ? "" : argument.substr(equals + 1));
        if (error) {
            std::fprintf(stderr, "frostnight-node: %s\n", error->c_str());
            return host::UsageExitCode;
        }
    }
    if (std::string(argv[1]) == "--check") return 0;
    web::Show show(settings);
    int exitCode = show.run();
    FILE* log = std::fopen(argv[1], "w");
    if (!log || std::fputs(show.frameLog().c_str(), log) < 0 || std::fclose(log) != 0) {
        std::fprintf(stderr, "frostnight-node: cannot write %s\n", argv[1]);
        return host::OutputExitCode;
    }
    std::printf("samples %s\nwrites %s\n", show.sampleDigest().text().c_str(),
                show.writeDigest().text().c_str());
    // When the scroller begins to wait for Esc, as the native reference says.
    std::printf("scroller-message-frames %d\n", ScrollerMessageFrames(assets::ScrollText));
    return exitCode;
}
