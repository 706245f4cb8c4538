// The memory of a long headless run: ten hours of show time (the scroller
// left waiting that long for its Esc), the program's peak resident size
// with --vgm, whose register stream goes to its file as it is made, and
// without it (target: under 50 MB with it). Each run is the program itself
// in a process of its own, its peak taken from the system's account of it.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Outcome {
    double seconds = 0;
    double peakMb = 0;
    bool ok = false;
};

// Runs the program with `args`, the answer 3 on its standard input.
Outcome RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(FROSTNIGHT_PROGRAM)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int input[2];
    if (pipe(input) != 0) return {};
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        dup2(input[0], 0);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(input[0]);
        close(input[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(input[0]);
    bool sent = write(input[1], "3\n", 2) == 2;
    close(input[1]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    Outcome outcome;
    outcome.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.peakMb = double(usage.ru_maxrss) / 1024; // kB
    outcome.ok = sent && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

} // namespace

int main() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/frostnight-long-run-XXXXXX";
    std::vector<char> dir(pattern.begin(), pattern.end());
    dir.push_back('\0');
    if (!mkdtemp(dir.data())) {
        std::perror("long run: no scratch folder");
        return 1;
    }
    std::string vgm = std::string(dir.data()) + "/show.vgm";
    const std::vector<std::string> run = {"--headless", "--seed", "1", "--keys",
                                          "esc@scroller+36000s"};
    std::vector<std::string> withVgm = run;
    withVgm.insert(withVgm.end(), {"--vgm", vgm});
    Outcome plain = RunProgram(run);
    Outcome recorded = RunProgram(withVgm);
    struct stat info {};
    double vgmMb = stat(vgm.c_str(), &info) == 0 ? double(info.st_size) / (1 << 20) : 0;
    unlink(vgm.c_str());
    rmdir(dir.data());
    if (!plain.ok || !recorded.ok) {
        std::fprintf(stderr, "long run: a run failed\n");
        return 1;
    }
    std::printf("long run: 10 hours headless with --vgm (%.0f MB written in %.1f s): peak memory "
                "%.1f MB (target under 50); without --vgm %.1f MB in %.1f s\n",
                vgmMb, recorded.seconds, recorded.peakMb, plain.peakMb, plain.seconds);
    return 0;
}
