// Paired whole-process timing for the benchmarks: each side runs in a child
// process of its own, timed from fork to exit by the parent, so that every
// run starts from the same process state and its teardown counts too (the
// show's globals come from LoadProgram in each run); the two sides take
// turns, A B A B, and the figure is the median of the pair ratios A/B with
// its range, so that a drift of the machine's speed weighs on both sides
// alike and the spread shows how far to trust it.
#pragma once

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Runs `work` in a child process and returns the wall seconds from the fork
// to the child's end; `work` may send bytes back on the descriptor it gets,
// which `receive` reads in the parent (or which are read and dropped).
inline double TimeInChild(const std::function<void(int)>& work,
                          const std::function<bool(FILE*)>& receive = {}) {
    int channel[2];
    if (pipe(channel) != 0) std::perror("pipe");
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        work(channel[1]);
        _exit(0);
    }
    close(channel[1]);
    FILE* in = fdopen(channel[0], "rb");
    bool ok = true;
    if (receive)
        ok = receive(in);
    else
        while (std::fgetc(in) != EOF) {
        }
    std::fclose(in);
    int status = 0;
    waitpid(child, &status, 0);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "bench: a run in a child process failed\n");
    return seconds;
}

// Writes all of `size` bytes; false when the reader has gone.
inline bool SendAll(int fd, const void* data, size_t size) {
    for (size_t done = 0; done < size;) {
        ssize_t n = write(fd, static_cast<const char*>(data) + done, size - done);
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// The processors that a pair is pinned to, both sides alike, so that a run
// that uses two threads and one that uses one get the same machine:
// FROSTNIGHT_BENCH_CORES (a list such as 0,1 or 2-3), by default 0 and 1.
inline std::string BenchCores() {
    const char* cores = std::getenv("FROSTNIGHT_BENCH_CORES");
    return cores && *cores ? cores : "0,1";
}

// Pins the calling process to BenchCores(); false when the list is bad or
// the system refuses.
inline bool PinToBenchCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::string list = BenchCores();
    for (size_t at = 0; at < list.size();) {
        size_t end = list.find(',', at);
        if (end == std::string::npos) end = list.size();
        std::string item = list.substr(at, end - at);
        size_t dash = item.find('-');
        int first = std::atoi(item.c_str());
        int last = dash == std::string::npos ? first : std::atoi(item.c_str() + dash + 1);
        for (int cpu = first; cpu <= last && cpu < CPU_SETSIZE; ++cpu) CPU_SET(cpu, &set);
        at = end + 1;
    }
    return CPU_COUNT(&set) > 0 && sched_setaffinity(0, sizeof set, &set) == 0;
}

// The machine's load average over the last minute, to print beside a
// figure: on a shared machine it says what the figure was measured under.
inline double LoadAverage() {
    double load = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = 0;
        std::fclose(f);
    }
    return load;
}

struct Spread {
    double median = 0, low = 0, high = 0;
};

inline Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

// The pairs: `a` and `b` in turn, `rounds` times each; the seconds of each
// side and the ratios a/b pair by pair.
struct Pairs {
    std::vector<double> a, b, ratios;
};

inline Pairs RunPairs(int rounds, const std::function<double()>& a,
                      const std::function<double()>& b) {
    Pairs pairs;
    for (int i = 0; i < rounds; ++i) {
        pairs.a.push_back(a());
        pairs.b.push_back(b());
        pairs.ratios.push_back(pairs.a.back() / pairs.b.back());
    }
    return pairs;
}

} // namespace bench
