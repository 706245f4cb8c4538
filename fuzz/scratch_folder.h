// A fuzz target's scratch folder for the files its input becomes: made once
// under $TMPDIR (or /tmp), removed with everything in it when the fuzzer
// exits. fuzz/run also gives each target a TMPDIR of its own and removes it,
// so that not even a crashed run leaves anything in /tmp.
#pragma once

#include <cstdlib>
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
        if (!mkdtemp(name.data())) std::abort();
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
