// frostnight: the demo on its emulated PC, in a window or headless.
#include <cstdio>
#include <string>
#include <vector>

#include "error.h"
#include "options.h"
#include "session.h"

// The exit status is EndExitCode after the help or version text, whatever Run returns, or the code
// carried by a caught Error, whose message goes to standard error. Help wins when both texts are
// asked for.
int main(int argc, char** argv) {
    try {
        host::Options options = host::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::fputs(host::HelpText().c_str(), stdout);
            return host::EndExitCode;
        }
        if (options.version) {
            std::fputs(host::VersionText().c_str(), stdout);
            return host::EndExitCode;
        }
        return host::Run(options);
    } catch (const host::Error& e) {
        std::fprintf(stderr, "frostnight: %s\n", e.what());
        return e.exitCode;
    }
}
