// frostnight: the demo on its emulated PC, in a window or headless.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "keyscript.h"
#include "options.h"
#include "session.h"

int main(int argc, char** argv) {
    try {
        host::Options options = host::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::fputs(host::HelpText().c_str(), stdout);
            return 0;
        }
        if (options.version) {
            std::fputs(host::VersionText().c_str(), stdout);
            return 0;
        }
        return host::Run(options);
    } catch (const host::UsageError& e) {
        std::fprintf(stderr, "frostnight: %s\n", e.message.c_str());
    } catch (const host::KeyScriptError& e) {
        std::fprintf(stderr, "frostnight: %s\n", e.message.c_str());
    } catch (const host::StartError& e) {
        std::fprintf(stderr, "frostnight: %s\n", e.message.c_str());
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "frostnight: %s\n", e.what());
        return 1;
    }
    return host::UsageExitCode;
}
