// A fuzz target's scratch folder for the files its input becomes: made once
// under $TMPDIR (or /tmp), removed with everything in it when the fuzzer
// exits. fuzz/run also gives each target a TMPDIR of its own and removes it,
// so that not even a crashed run leaves anything in /tmp. A folder that
// cannot be made stops the fuzzer at its first input, saying why (the
// fuzzer then saves that input as a crash, which it is not).
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

struct ScratchFolder {
    explicit ScratchFolder(const std::string& kind) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp && *tmp ? tmp : "/tmp") + "/frostnight-fuzz-" + kind + "-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!mkdtemp(name.data())) {
            std::fprintf(stderr,
                         "fuzz: cannot make the scratch folder %s: %s (TMPDIR must name a folder "
                         "that can be written)\n",
                         pattern.c_str(), std::strerror(errno));
            std::abort();
        }
        path = name.data();
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path;
};
